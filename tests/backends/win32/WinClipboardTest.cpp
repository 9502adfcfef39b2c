// The Windows clipboard as the level editor uses it: text beyond ASCII goes out as UTF-16 that
// other programs read and comes back as the same UTF-8, a clipboard without text says so, and a
// clipboard another program holds open is refused in words, not waited on for ever.
#include "backends/win32/WinClipboard.h"
#include "backends/win32/WinApi.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvok::test {
namespace {

// What another program reads: the clipboard's UTF-16 text.
std::wstring unicodeOnTheClipboard() {
    if (!OpenClipboard(nullptr)) return L"(cannot open)";
    std::wstring text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

void emptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

TEST(WinClipboard, TextGoesOutAsUnicodeAndComesBackAsTheSameUtf8) {
    WinClipboard clipboard;
    const std::string code = "https://example.org/zarvok/#level=ZL1E-pX0sIY4AZVKoACqSqGAKkqA";
    for (const std::string& text : {code, std::string("Jörg's level \xF0\x9F\x9A\x80")}) {
        SCOPED_TRACE(text);
        const ClipboardPut put = clipboard.putText(text);
        ASSERT_EQ(put.outcome, ClipboardPut::Outcome::Copied) << put.problem;
        EXPECT_EQ(unicodeOnTheClipboard(), widen(text));
        const ClipboardText taken = clipboard.takeText();
        ASSERT_TRUE(taken.present) << taken.problem;
        EXPECT_EQ(taken.text, text);
    }
}

TEST(WinClipboard, AClipboardWithoutTextSaysSo) {
    ASSERT_NO_FATAL_FAILURE(emptyTheClipboard());
    const ClipboardText taken = WinClipboard().takeText();
    EXPECT_FALSE(taken.present);
    EXPECT_EQ(taken.problem, "the clipboard holds no text");
}

TEST(WinClipboard, AClipboardHeldOpenByAnotherWindowIsRefusedInWords) {
    WinClipboard clipboard;
    ASSERT_EQ(clipboard.putText("ZL1").outcome, ClipboardPut::Outcome::Copied);
    // Windows lets one window at a time open the clipboard; this one keeps it open.
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    const ClipboardPut put = clipboard.putText("ZL2");
    const ClipboardText taken = clipboard.takeText();
    CloseClipboard();
    DestroyWindow(other);
    EXPECT_EQ(put.outcome, ClipboardPut::Outcome::Failed);
    EXPECT_EQ(put.problem, "another program holds the clipboard");
    EXPECT_FALSE(taken.present);
    EXPECT_EQ(taken.problem, "another program holds the clipboard");
    EXPECT_EQ(clipboard.takeText().text, "ZL1") << "the text before stays";
}

} // namespace
} // namespace zarvok::test
