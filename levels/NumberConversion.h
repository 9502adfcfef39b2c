#pragma once
#include <cstdint>
#include <string_view>

namespace zarvok {

// The forgiving conversion of the levels file and the clock. Leading spaces are skipped, then an
// optional sign, then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// When the whole text fits, the signed value; at the first character that does not fit, the
// magnitude of the digits before it, without sign. Never an error. Beyond 32 bits it wraps.
std::int32_t convertWholeNumber(std::string_view text);

// The same for reals: sign, digits, optional "." and digits, optional exponent. When the whole
// text fits, its value; else every digit read so far taken as one whole number.
double convertRealNumber(std::string_view text);

// The same conversions, saying also whether the whole text fitted the number's form.
struct WholeNumberReading {
    std::int32_t value = 0;
    bool fits = true;
    bool wrapped = false; // the digits spell a number that 32 bits cannot hold, read as another
};
struct RealNumberReading {
    double value = 0;
    bool fits = true;
};
WholeNumberReading readWholeNumber(std::string_view text);
RealNumberReading readRealNumber(std::string_view text);

} // namespace zarvok
