#pragma once
#include <cstdint>

namespace zarvok {

// Sub-steps counted while no game runs after which the scheduler resets the level; once past it,
// an idle reset keeps failing and only Enter, S and Esc reach the commands.
inline constexpr std::int32_t IdleResetAfter = 650;

} // namespace zarvok
