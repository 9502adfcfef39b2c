#include "core/files/ShareBits.h"

namespace zarvok {

void ShareBitWriter::write(std::uint32_t value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) {
        if (bitCount_ % 8 == 0) bytes_.push_back(0);
        if ((value >> bit) & 1u) bytes_.back() |= std::uint8_t(0x80u >> (bitCount_ % 8));
        ++bitCount_;
    }
}

void ShareBitWriter::writeNumber(std::uint32_t value) {
    constexpr std::uint32_t GroupMask = (1u << ShareNumberGroupBits) - 1;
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
    if (bitAt_ % 8 == 0) return bitAt_ / 8 == bytes_.size();
    const std::uint8_t rest = std::uint8_t(bytes_.back() << (bitAt_ % 8));
    return rest == 0;
}

} // namespace zarvok
