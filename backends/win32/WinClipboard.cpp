#include "backends/win32/WinClipboard.h"

#include "backends/win32/WinApi.h"

#include <cstring>
#include <string>

namespace zarvok {

namespace {

// Another program may hold the clipboard open for a moment: a few tries before giving up.
bool openClipboard(HWND owner) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

constexpr const char* HeldElsewhere = "another program holds the clipboard";

// Text as a movable global block of UTF-16 with its ending zero, which the clipboard takes over.
HGLOBAL unicodeBlock(const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return nullptr;
    void* at = GlobalLock(block);
    if (!at) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(at, text.c_str(), bytes);
    GlobalUnlock(block);
    return block;
}

// The clipboard's text, open already; it ends at its first zero or the block's end.
std::wstring heldText() {
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    if (!block) return {};
    const auto* at = static_cast<const wchar_t*>(GlobalLock(block));
    if (!at) return {};
    const std::size_t most = GlobalSize(block) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < most && at[length] != 0) ++length;
    std::wstring text(at, length);
    GlobalUnlock(block);
    return text;
}

} // namespace

ClipboardPut WinClipboard::putText(const std::string& text) {
    HGLOBAL block = unicodeBlock(widen(text));
    if (!block) return {ClipboardPut::Outcome::Failed, "there is no memory for it"};
    if (!openClipboard(owner_)) {
        GlobalFree(block);
        return {ClipboardPut::Outcome::Failed, HeldElsewhere};
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    if (!taken) {
        GlobalFree(block);
        return {ClipboardPut::Outcome::Failed, "Windows did not take it"};
    }
    return {ClipboardPut::Outcome::Copied, {}};
}

ClipboardText WinClipboard::takeText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return {false, {}, "the clipboard holds no text"};
    if (!openClipboard(owner_)) return {false, {}, HeldElsewhere};
    const std::wstring text = heldText();
    CloseClipboard();
    if (text.empty()) return {false, {}, "the clipboard holds no text"};
    return {true, narrow(text), {}};
}

} // namespace zarvok
