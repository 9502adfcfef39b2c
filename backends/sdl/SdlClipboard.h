#pragma once
// The desktop's clipboard through SDL: on X11 the CLIPBOARD selection, which SDL serves for the
// window while the game runs. Needs SDL's video started (the window's).
#include "core/services/Clipboard.h"

namespace zarvok {

class SdlClipboard final : public Clipboard {
  public:
    ClipboardPut putText(const std::string& text) override;
    ClipboardText takeText() override;
};

} // namespace zarvok
