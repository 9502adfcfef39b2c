#pragma once
// The system's clipboard, where players carry level codes between the game and their messages.
// Each backend gives its own (the window's clipboard); one without a clipboard says so.
#include <string>

namespace zarvok {

// What became of text put on the clipboard.
struct ClipboardPut {
    enum class Outcome { Copied, Shared, Failed };
    Outcome outcome = Outcome::Failed;
    std::string problem; // when Failed: why, in words
};

// Text taken from the clipboard: the text, or when there is none the reason in words.
struct ClipboardText {
    bool present = false;
    std::string text;    // UTF-8
    std::string problem; // when not present
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Puts UTF-8 text on the clipboard. A phone's page may hand it to the system's share sheet
    // instead (Shared).
    virtual ClipboardPut putText(const std::string& text) = 0;
    // The clipboard's text as UTF-8.
    virtual ClipboardText takeText() = 0;
};

// A clipboard for a window that has none: it takes nothing and gives nothing, and says so.
class NoClipboard final : public Clipboard {
  public:
    ClipboardPut putText(const std::string&) override {
        return {ClipboardPut::Outcome::Failed, "this window has no clipboard"};
    }
    ClipboardText takeText() override { return {false, {}, "this window has no clipboard"}; }
};

} // namespace zarvok
