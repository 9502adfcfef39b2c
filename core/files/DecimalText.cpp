#include "core/files/DecimalText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace zarvok {

// The libc++ of the page's Emscripten has no floating-point to_chars; there the C library's
// conversions serve, in the "C" locale that every program starts in.
std::string shortestText(double value) {
#ifdef __cpp_lib_to_chars
    std::array<char, 32> text{};
    const auto [end, problem] = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), end);
#else
    std::array<char, 32> text{};
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) break;
    }
    return text.data();
#endif
}

} // namespace zarvok
