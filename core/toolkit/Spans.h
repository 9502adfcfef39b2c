#pragma once
// Where a pixel coordinate lies against two bounds, for telling what a click hit.

namespace zarvok {

// Whether value lies strictly between low and high, neither bound included: the game's panel
// strips, whose separator lines answer to neither strip.
constexpr bool between(int value, int low, int high) {
    return low < value && value < high;
}

// Whether value lies in the span from low up to high, low included and high not: the pixels of
// a row of cells or of a line of text.
constexpr bool inSpan(int value, int low, int high) {
    return low <= value && value < high;
}

} // namespace zarvok
