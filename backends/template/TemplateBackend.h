#pragma once
// A backend to copy when porting the game: every service the platform must give and every
// method of its window, stubbed. It compiles with the standard library alone and draws, sounds
// and reads nothing; the stubs say what the real code must do and which tests prove it.
//
// Limits: none of its own. The game needs a window of at least 626 by 489 pixels (more at a
// dense display's scale), a keyboard, a clock in microseconds, files by UTF-8 paths and a way to
// play three short wave files. Dependencies: the C++20 standard library; a port adds its
// platform's own in its CMakeLists.txt and keeps their headers out of this file.
#include "core/loop/WindowBackend.h"
#include "core/services/Services.h"

namespace zarvok {

// Text in the game's font (the panel, the error box), as coverage masks.
class TemplateTextRenderer final : public TextRenderer {
  public:
    TextMask render(std::string_view text, int pointSize, bool bold) override;
};

// The eight tank pictures (.bmp files).
class TemplatePictureLoader final : public PictureLoader {
  public:
    Picture load(const std::string& path) override;
};

// The three sounds (.wav files) on the platform's audio output.
class TemplateSoundDevice final : public SoundDevice {
  public:
    std::unique_ptr<Sound> load(const std::string& path) override;
    void play(Sound& sound) override;
    void stop() override;
    void stayAwake(bool inPlay) override;
};

// The system's clipboard, for the level editor's Ctrl+C and Ctrl+V (the level codes).
class TemplateClipboard final : public Clipboard {
  public:
    ClipboardPut putText(const std::string& text) override;
    ClipboardText takeText() override;
};

// The game's one window. The form's loop (core/loop/FormLoop.h) does everything else.
class TemplateWindow final : public WindowBackend {
  public:
    void openWindow(const TForm& form) override;
    void showWindow() override;
    void setCaption(const std::string& caption) override;
    std::uint64_t nowUs() override;
    void waitForEvents(int timeoutMs, EventSink& sink) override;
    void present(const TCanvas& canvas, const std::vector<PixelArea>& areas, bool whole) override;
    bool hasFocus() override;
    BoxOutcome showBox(const std::string& title, const std::string& message,
                       EventSink& sink) override;
    Clipboard& clipboard() override { return clipboard_; }

  private:
    TemplateClipboard clipboard_;
};

} // namespace zarvok
