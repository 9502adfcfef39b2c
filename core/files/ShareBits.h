#pragma once
// The bits a share code's payload is packed in: fields of a few bits, most significant first,
// filled up with zero bits to a whole byte. The reader never reads past the end: once it runs
// short it reads zeros and says so, so that a decoder checks once, at the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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
    // A small number: 0 is 0, 1 is 10, 2 is 110, more is 111 and a number of value - 3.
    void writeSmall(std::uint32_t value);
    // 64 bits as their count (7 bits, leading zeros left out) and the bits.
    void writeWide(std::uint64_t value);
    // A text as its length (a number) and its bytes.
    void writeText(const std::string& text);
    std::size_t bitCount() const { return bitCount_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bitCount_ = 0;
};

class ShareBitReader {
  public:
    // Reads bytes where they are: they must outlive the reader (a temporary may not be given).
    explicit ShareBitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    explicit ShareBitReader(std::vector<std::uint8_t>&&) = delete;
    std::uint32_t read(int bits);
    // A number as writeNumber writes it; more than ShareNumberMaxGroups groups, or a value
    // beyond 32 bits, counts as running short.
    std::uint32_t readNumber();
    std::uint32_t readSmall();
    // Nothing when the count is beyond 64.
    std::optional<std::uint64_t> readWide();
    // Nothing when it is longer than maxLength.
    std::optional<std::string> readText(std::uint32_t maxLength);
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
