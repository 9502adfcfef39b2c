// The bridge's definitions: each hands over to Module.zarvok (the page's bridge.js), or from the
// page to its controls' events.
#include "backends/web/PageBridge.h"

#include "backends/web/PageEvents.h"
#include "core/controls/Gamepads.h"
#include "levels/LevelsFileName.h"

#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE const char* zarvok_levels_file_name() {
    return zarvok::LevelsFileName;
}

// EMSCRIPTEN_KEEPALIVE exports the function and keeps it in the build even when no C++ code calls
// it.
extern "C" EMSCRIPTEN_KEEPALIVE int zarvok_touch_key(int action, int key) {
    return zarvok::pageControls().touch(action, key);
}

// The braces fill PadReading by position, so buttons, x and y must stay in the order of its
// fields.
extern "C" EMSCRIPTEN_KEEPALIVE int zarvok_gamepad_reading(int pad, unsigned buttons, int x,
                                                           int y) {
    return zarvok::pageControls().gamepadReading(pad, zarvok::PadReading{buttons, x, y});
}

extern "C" EMSCRIPTEN_KEEPALIVE int zarvok_gamepad_removed(int pad) {
    return zarvok::pageControls().gamepadRemoved(pad);
}

// clang-format off
EM_ASYNC_JS(void, zarvok_wait_for_events, (int timeoutMs), {
    await Module.zarvok.waitForEvents(timeoutMs);
});

EM_JS(int, zarvok_next_event, (int* values), {
    return Module.zarvok.nextEvent(values);
});

EM_JS(void, zarvok_show_area, (int x, int y, int width, int height, const std::uint8_t* rgba, int pictureWidth, int pictureHeight), {
    Module.zarvok.showArea(x, y, width, height, rgba, pictureWidth, pictureHeight);
});

EM_JS(void, zarvok_set_canvas_size, (int width, int height), {
    Module.zarvok.setCanvasSize(width, height);
});

// The pointers arrive as byte addresses while HEAP32 is indexed in 4-byte ints, hence the shift:
// address 4096 is index 1024. Storing into HEAP32 drops a fraction, so 626.7 becomes 626.
EM_JS(void, zarvok_stage_size, (int* width, int* height), {
    const size = Module.zarvok.stageSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
});

EM_JS(int, zarvok_whole_scales_only, (), {
    return Module.zarvok.wholeScalesOnly() ? 1 : 0;
});

// The await suspends the C++ stack, and the page's events can call the exported functions
// meanwhile. The macro builds the import name from this one, so a rename must also change the
// EM_IMPORT in the header.
EM_ASYNC_JS(void, zarvok_next_frame, (), {
    await Module.zarvok.nextFrame();
});

EM_JS(void, zarvok_set_title, (const char* title), {
    document.title = UTF8ToString(title);
});

EM_JS(int, zarvok_has_focus, (), {
    return document.hasFocus() ? 1 : 0;
});

EM_ASYNC_JS(void, zarvok_show_box, (const char* title, const char* message), {
    await Module.zarvok.showBox(UTF8ToString(title), UTF8ToString(message));
});

EM_JS(void, zarvok_show_ended, (), {
    Module.zarvok.showEnded();
});

// The text goes over as an address and a length, not as a JavaScript string.
EM_JS(void, zarvok_offer_replay, (const char* text, std::size_t length), {
    Module.zarvok.offerReplay(text, length);
});

EM_JS(void, zarvok_show_editor, (int shown), {
    Module.zarvok.showEditor(shown !== 0);
});

EM_JS(void, zarvok_restore_levels, (), {
    Module.zarvok.restoreLevels();
});

EM_JS(void, zarvok_set_unsaved, (int unsaved), {
    Module.zarvok.setUnsaved(unsaved !== 0);
});

// slice copies the bytes out of the program's memory, so the page's array stays valid after the
// caller frees or reuses its buffer.
EM_JS(int, zarvok_keep_levels, (const std::uint8_t* bytes, std::size_t length), {
    return Module.zarvok.keepLevels(HEAPU8.slice(bytes, bytes + length));
});

// Call this first to learn how large a buffer the coverage needs. The copy names no text, so it
// must come before another line is rendered.
EM_JS(void, zarvok_render_text, (const char* text, double pixels, int bold, int* width, int* height), {
    const line = Module.zarvok.renderText(UTF8ToString(text), pixels, bold !== 0);
    HEAP32[width >> 2] = line.width;
    HEAP32[height >> 2] = line.height;
});

EM_JS(void, zarvok_copy_text_coverage, (std::uint8_t* coverage), {
    Module.zarvok.copyCoverage(coverage);
});

// When there is no picture, width and height are left unwritten; look at the result before using
// them.
EM_JS(int, zarvok_picture_size, (const char* path, int* width, int* height), {
    const image = Module.zarvok.picture(UTF8ToString(path));
    if (!image) return 0;
    HEAP32[width >> 2] = image.width;
    HEAP32[height >> 2] = image.height;
    return 1;
});

// The buffer needs four bytes a pixel: 4 * width * height.
EM_JS(void, zarvok_copy_picture, (const char* path, std::uint8_t* rgba), {
    Module.zarvok.copyPicture(UTF8ToString(path), rgba);
});

EM_JS(void, zarvok_play_sound, (const char* path), {
    Module.zarvok.playSound(UTF8ToString(path));
});

EM_JS(void, zarvok_stop_sound, (), {
    Module.zarvok.stopSound();
});

EM_JS(void, zarvok_game_runs, (int running), {
    Module.zarvok.inPlay(running !== 0);
});

EM_JS(int, zarvok_touch_shown, (), {
    return Module.zarvok.touchShown() ? 1 : 0;
});

// The texts become JavaScript strings before the call returns, since the caller's report ends with
// its function.
EM_JS(void, zarvok_show_levels_check, (const char* shownName, int status, const char* out, const char* err), {
    Module.zarvok.showLevelsCheck(UTF8ToString(shownName), status, UTF8ToString(out), UTF8ToString(err));
});
EM_JS(int, zarvok_put_clipboard, (const char* text), {
    return Module.zarvok.putClipboard(UTF8ToString(text));
});

// An empty paste gives 0 and no paste gives -1. The count is of UTF-8 bytes, not characters: "é"
// counts 2.
EM_JS(int, zarvok_pasted_text_length, (), {
    const text = Module.zarvok.pastedText();
    return text === null ? -1 : lengthBytesUTF8(text);
});

// size must be the length plus one: 5 bytes of text need 6, or the end is cut off. With no paste
// waiting, only the ending zero is written.
EM_JS(void, zarvok_take_pasted_text, (char* into, int size), {
    stringToUTF8(Module.zarvok.takePastedText() || "", into, size);
});

EM_JS(int, zarvok_page_address_length, (), {
    return lengthBytesUTF8(Module.zarvok.pageAddress());
});

EM_JS(void, zarvok_copy_page_address, (char* into, int size), {
    stringToUTF8(Module.zarvok.pageAddress(), into, size);
});

// With a refusal the length is 0 and the page gets an empty array.
EM_JS(void, zarvok_level_code_read, (const std::uint8_t* bytes, std::size_t length, const char* refusal), {
    Module.zarvok.levelCodeRead(HEAPU8.slice(bytes, bytes + length), UTF8ToString(refusal));
});
// clang-format on
