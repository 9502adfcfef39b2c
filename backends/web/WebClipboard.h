#pragma once
// The browser's clipboard for the level editor. A copy goes to navigator.clipboard within the key's
// or tap's gesture, or on a touch screen to the system's share sheet where the browser has one; a
// paste is the text of the page's last 'paste' event (or of its code field), which needs no
// permission: the page hands it over with the Ctrl+V it posts.
#include "core/services/Clipboard.h"

namespace zarvok {

class WebClipboard final : public Clipboard {
  public:
    ClipboardPut putText(const std::string& text) override;
    ClipboardText takeText() override;
};

// The page's own address without its '#' part: where its shared levels link to.
std::string thisPageAddress();

} // namespace zarvok
