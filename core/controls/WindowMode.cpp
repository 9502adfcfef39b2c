/*
 * Tests one key and its modifiers and keeps no state, so callers sort out repeats themselves.
 */
#include "core/controls/WindowMode.h"

#include "core/toolkit/Form.h"

namespace zarvok {

bool isWindowModeCombination(std::uint16_t virtualKey, const HeldModifiers& held) {
    if (virtualKey == vk::F11) return true;
    return virtualKey == vk::Return && held.alt && !held.ctrl && !held.shift && !held.logo;
}

} // namespace zarvok
