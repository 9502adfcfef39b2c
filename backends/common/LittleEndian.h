#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvok {

// An unsigned number of `size` bytes (1 to 4) stored least significant first at `at`, the byte
// order of .bmp and .wav headers. The caller checks that the bytes are there.
inline std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at,
                                  int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + std::size_t(i)];
    return value;
}

} // namespace zarvok
