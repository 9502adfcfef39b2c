#pragma once
// The Windows clipboard: text as CF_UNICODETEXT, the UTF-16 every program reads.
#include "core/services/Clipboard.h"

#include <windows.h>

namespace zarvok {

class WinClipboard final : public Clipboard {
  public:
    // owner: the window the clipboard's text belongs to while it holds it (none before one opens).
    void setOwner(HWND owner) { owner_ = owner; }
    ClipboardPut putText(const std::string& text) override;
    ClipboardText takeText() override;

  private:
    HWND owner_ = nullptr;
};

} // namespace zarvok
