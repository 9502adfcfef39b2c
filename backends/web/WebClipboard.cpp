/*
 * Passes text between the editor and the page's clipboard functions, turning the page's result
 * numbers into outcomes or a sentence for the player. Incoming text takes two calls, the length
 * first and then the copy.
 */
#include "backends/web/WebClipboard.h"

#include "backends/web/PageBridge.h"

namespace zarvok {

ClipboardPut WebClipboard::putText(const std::string& text) {
    switch (zarvok_put_clipboard(text.c_str())) {
    case 0: return {ClipboardPut::Outcome::Copied, {}};
    case 1: return {ClipboardPut::Outcome::Shared, {}};
    default:
        return {ClipboardPut::Outcome::Failed,
                "this browser gives the page no clipboard (it needs an https address)"};
    }
}

ClipboardText WebClipboard::takeText() {
    const int length = zarvok_pasted_text_length();
    if (length < 0)
        return {false, {}, "press Ctrl+V, or paste the code into the field below the picture"};
    // One byte more than the text, for a closing zero: length 5 gives a 6-byte buffer, cut back to
    // 5 below.
    std::string text(std::size_t(length) + 1, '\0');
    zarvok_take_pasted_text(text.data(), length + 1);
    text.resize(std::size_t(length));
    return {true, std::move(text), {}};
}

std::string thisPageAddress() {
    const int length = zarvok_page_address_length();
    std::string address(std::size_t(length) + 1, '\0');
    zarvok_copy_page_address(address.data(), length + 1);
    address.resize(std::size_t(length));
    return address;
}

} // namespace zarvok
