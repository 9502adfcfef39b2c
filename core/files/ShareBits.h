#pragma once
// The bits a share code's payload is packed in: fields of a few bits, most significant first,
// filled up with zero bits to a whole byte. The reader never reads past the end: once it runs
// short it reads zeros and says so, so that a decoder checks once, at the end.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvok {

// Bits in a number's group, and groups a number takes at most.
inline constexpr int ShareNumberGroupBits = 4;
inline constexpr int ShareNumberMaxGroups = 8;

class ShareBitWriter {
  public:
    // The low `bits` bits of value (0 to 32 bits).
    void write(std::uint32_t value, int bits);
    // A whole number in groups of four bits, lowest first, each followed by a bit that says
    // whether another group follows: 0 to 15 take 5 bits, 100 takes 10.
    void writeNumber(std::uint32_t value);
    std::size_t bitCount() const { return bitCount_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bitCount_ = 0;
};

class ShareBitReader {
  public:
    explicit ShareBitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint32_t read(int bits);
    // A number as writeNumber writes it; more than ShareNumberMaxGroups groups, or a value
    // beyond 32 bits, counts as running short.
    std::uint32_t readNumber();
    // True once a read went past the end or a number was malformed.
    bool failed() const { return failed_; }
    // True when nothing failed and what is left is the last byte's zero bits.
    bool endsCleanly() const;

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t bitAt_ = 0;
    bool failed_ = false;
};

} // namespace zarvok
