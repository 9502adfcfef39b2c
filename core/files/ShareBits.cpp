/*
 * Packs values into bytes one bit at a time and takes them out again. All writing goes through
 * write and all reading through read, and nothing in the bits marks where a field starts, so a
 * decoder must read fields in the order and widths they were written. A failure stays in failed_
 * while reads go on.
 */
#include "core/files/ShareBits.h"

namespace zarvok {

void ShareBitWriter::write(std::uint32_t value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) {
        // A fresh byte starts as zero and only 1 bits are set in it, which gives the zero padding
        // endsCleanly looks for.
        if (bitCount_ % 8 == 0) bytes_.push_back(0);
        if ((value >> bit) & 1u) bytes_.back() |= std::uint8_t(0x80u >> (bitCount_ % 8));
        ++bitCount_;
    }
}

void ShareBitWriter::writeNumber(std::uint32_t value) {
    constexpr std::uint32_t GroupMask = (1u << ShareNumberGroupBits) - 1;
    // The body runs before the test, so 0 still gets one group. 100 is 0x64: 0100, 1, then 0110,
    // 0.
    do {
        write(value & GroupMask, ShareNumberGroupBits);
        value >>= ShareNumberGroupBits;
        write(value != 0 ? 1 : 0, 1);
    } while (value != 0);
}

std::uint32_t ShareBitReader::read(int bits) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        std::uint32_t bit = 0;
        if (bitAt_ < bytes_.size() * 8) {
            bit = (bytes_[bitAt_ / 8] >> (7 - bitAt_ % 8)) & 1u;
            ++bitAt_;
        } else {
            failed_ = true;
        }
        value = value << 1 | bit;
    }
    return value;
}

std::uint32_t ShareBitReader::readNumber() {
    std::uint64_t value = 0;
    for (int group = 0; group < ShareNumberMaxGroups; ++group) {
        value |= std::uint64_t(read(ShareNumberGroupBits)) << (group * ShareNumberGroupBits);
        if (read(1) == 0) return std::uint32_t(value);
    }
    failed_ = true;
    return 0;
}

bool ShareBitReader::endsCleanly() const {
    if (failed_ || bytes_.size() - bitAt_ / 8 > 1) return false;
    // Handles empty input too, so back() below has a byte to look at.
    if (bitAt_ % 8 == 0) return bitAt_ / 8 == bytes_.size();
    // Shifts out the bits already read: at bit 13 of two bytes, 5 go and the last 3 must be zero.
    const std::uint8_t rest = std::uint8_t(bytes_.back() << (bitAt_ % 8));
    return rest == 0;
}

void ShareBitWriter::writeSmall(std::uint32_t value) {
    for (std::uint32_t ones = 0; ones < 3; ++ones) {
        if (value == ones) {
            write(0, 1);
            return;
        }
        write(1, 1);
    }
    writeNumber(value - 3);
}

std::uint32_t ShareBitReader::readSmall() {
    for (std::uint32_t ones = 0; ones < 3; ++ones)
        if (read(1) == 0) return ones;
    const std::uint32_t rest = readNumber();
    // Above this, adding 3 would wrap round to a small number.
    if (rest > 0xFFFFFFFFu - 3) failed_ = true;
    return failed_ ? 0 : rest + 3;
}

void ShareBitWriter::writeWide(std::uint64_t value) {
    // Stays 0 for value 0, which is then seven zero bits alone. The length test comes first
    // because a shift by 64 is undefined.
    int length = 0;
    while (length < 64 && (value >> length) != 0) ++length;
    write(std::uint32_t(length), 7);
    if (length > 32) write(std::uint32_t(value >> 32), length - 32);
    write(std::uint32_t(value), length < 32 ? length : 32);
}

std::optional<std::uint64_t> ShareBitReader::readWide() {
    const int length = int(read(7));
    if (length > 64) {
        failed_ = true;
        return std::nullopt;
    }
    std::uint64_t value = 0;
    if (length > 32) value = std::uint64_t(read(length - 32)) << 32;
    // Running short still gives a value here, so the caller has to ask failed().
    return value | read(length < 32 ? length : 32);
}

void ShareBitWriter::writeText(const std::string& text) {
    writeNumber(std::uint32_t(text.size()));
    for (char c : text) write(std::uint8_t(c), 8);
}

std::optional<std::string> ShareBitReader::readText(std::uint32_t maxLength) {
    const std::uint32_t size = readNumber();
    if (size > maxLength) {
        failed_ = true;
        return std::nullopt;
    }
    std::string text;
    for (std::uint32_t i = 0; i < size && !failed_; ++i) text += char(read(8));
    return text;
}

} // namespace zarvok
