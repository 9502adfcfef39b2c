#pragma once
// The calls from the game's side into the page (Module.zarvok, which the page's bridge.js
// answers), and the page's calls into the game's side. Those marked "waits" give the browser its
// turn and return when the awaited thing has happened (Asyncify); they are declared with their
// import names, which the definitions in PageBridge.cpp give them.
#include <emscripten/em_macros.h>

#include <cstddef>
#include <cstdint>

extern "C" {

// Waits until the page has queued an event, or timeoutMs ms have passed (none: -1 waits on).
void zarvok_wait_for_events(int timeoutMs) EM_IMPORT(__asyncjs__zarvok_wait_for_events);
// Takes the next queued event: its PageEvent code (0 when there is none) and its values.
int zarvok_next_event(int* values);

// The picture: an area of the RGBA picture (of pictureWidth by pictureHeight pixels, which stays
// where it is) to copy onto the page's canvas at the next display frame; the canvas's shown size.
void zarvok_show_area(int x, int y, int width, int height, const std::uint8_t* rgba,
                      int pictureWidth, int pictureHeight);
void zarvok_set_canvas_size(int width, int height);
void zarvok_stage_size(int* width, int* height);
// Whether the player asked for whole-number scales only (the page's setting): 1 or 0.
int zarvok_whole_scales_only();
// Waits for the next display frame.
void zarvok_next_frame() EM_IMPORT(__asyncjs__zarvok_next_frame);
void zarvok_set_title(const char* title);
// Whether the page has the keyboard focus (document.hasFocus()): 1 or 0.
int zarvok_has_focus();

// Shows the error box and waits until it is closed.
void zarvok_show_box(const char* title, const char* message) EM_IMPORT(__asyncjs__zarvok_show_box);
// Shows that the game has ended, with the offer to start it again.
void zarvok_show_ended();
// Hands the page the replay of the game that has just ended (length bytes of text), which it
// offers as a download.
void zarvok_offer_replay(const char* text, std::size_t length);

// The level editor: shown (1, which starts an editing session) or left (0); whether it has
// changes not saved, which the page asks about before it is left; and a saved levels file (length
// bytes), which the page writes as the game's levels file, keeps in the browser's storage for the
// next visit and offers as a download (returns a KeptLevels). The session's first save also keeps
// the levels file as the session found it, the page's FILE.bak, and offers it too.
void zarvok_show_editor(int shown);
// Puts the levels file the player gave or saved on an earlier visit, if the browser kept one, in
// place of the game's; called before the game first reads it.
void zarvok_restore_levels();
void zarvok_set_unsaved(int unsaved);
int zarvok_keep_levels(const std::uint8_t* bytes, std::size_t length);

// Renders a line of text and keeps its coverage; then copies it (width * height bytes).
void zarvok_render_text(const char* text, double pixels, int bold, int* width, int* height);
void zarvok_copy_text_coverage(std::uint8_t* coverage);

// The size of a picture the browser decoded while the page loaded (0 when it did not), and its
// RGBA pixels.
int zarvok_picture_size(const char* path, int* width, int* height);
void zarvok_copy_picture(const char* path, std::uint8_t* rgba);

// Plays a sound the page decoded while it loaded (silent when it could not decode it).
void zarvok_play_sound(const char* path);
void zarvok_stop_sound();
// Whether a game runs (the form's timer does): 1 from its start, 0 once it stops or ends. The
// page keeps the screen on meanwhile.
void zarvok_game_runs(int running);
// Whether the page shows its touch controls: 1 or 0.
int zarvok_touch_shown();

// Shows the levels check's report on a file the player gave the page: the check's status, and
// what it wrote on its two streams.
void zarvok_show_levels_check(const char* shownName, int status, const char* out, const char* err);

// Called by the page: checks the levels file at path (the one it has just written to the game's
// folder) as `zarvok --check` does, under the name the player knows it by, and shows the report.
// Runs while the game waits for the browser; it never waits itself.
void zarvok_check_levels_file(const char* shownName, const char* path);

// The clipboard: puts text on the browser's clipboard, or on a touch screen hands it to the
// system's share sheet (0 copied, 1 shared, 2 the browser gives the page no clipboard); the text of
// the last paste the page took for the editor, in UTF-8 bytes without the ending zero (-1 when none
// waits), which the copy then takes (size bytes with the zero).
int zarvok_put_clipboard(const char* text);
int zarvok_pasted_text_length();
void zarvok_take_pasted_text(char* into, int size);
// The page's own address without its '#' part, for the editor's shared links (the length, then
// the copy, as for the pasted text).
int zarvok_page_address_length();
void zarvok_copy_page_address(char* into, int size);

// Hands the page what a level code or link it gave held: the levels file's bytes (length bytes)
// to play, or the reader's refusal (then length is 0).
void zarvok_level_code_read(const std::uint8_t* bytes, std::size_t length, const char* refusal);

// Called by the page: reads a level code or a link holding one, and hands back the levels file or
// the refusal (zarvok_level_code_read). Never waits.
void zarvok_read_level_code(const char* text);

// Called by the page: the name of the levels file the game reads in its folder, under which the
// page writes the file a player gives it or the editor saves.
const char* zarvok_levels_file_name();

// Called by the page, never waiting: a touch control pressed (0), held (1) or let go (2) of a key
// (vk::); a gamepad's polled reading (buttons: bit n for PadButton n; the left stick of
// -32768..32767, y downwards); a gamepad gone. Each returns the count of events it queued for the
// game, which the page then queues as a PageEvent::Controls.
int zarvok_touch_key(int action, int key);
int zarvok_gamepad_reading(int pad, unsigned buttons, int x, int y);
int zarvok_gamepad_removed(int pad);
}

namespace zarvok {

// What became of a levels file the editor saved in the page (zarvok_keep_levels).
namespace KeptLevels {
inline constexpr int NotWritten = 0;   // the game's folder cannot take it
inline constexpr int Stored = 1;       // the game plays it, and the browser keeps it
inline constexpr int ForThisVisit = 2; // the game plays it; the browser keeps nothing for the page
} // namespace KeptLevels

} // namespace zarvok
