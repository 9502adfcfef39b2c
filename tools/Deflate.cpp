#include "tools/Deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zarvok::tools {

namespace {

constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 258;
constexpr std::size_t Window = 32768;
constexpr std::size_t HashSize = 1 << 15;

// The first length or distance of each code, and its extra bits.
constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits written from the lowest of each byte up, as deflate stores them.
class BitWriter {
  public:
    void bits(std::uint32_t value, int count) {
        for (int bit = 0; bit < count; ++bit) put((value >> bit) & 1u);
    }
    // A Huffman code goes out from its highest bit down.
    void code(std::uint32_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) put((value >> bit) & 1u);
    }
    Bytes finish() { return std::move(out_); }

  private:
    void put(std::uint32_t bit) {
        if (used_ == 0) out_.push_back(0);
        out_.back() = static_cast<std::uint8_t>(out_.back() | (bit << used_));
        used_ = (used_ + 1) % 8;
    }
    Bytes out_;
    int used_ = 0;
};

// A literal, the end of the block (256) or a length code (257 to 285) in the fixed codes.
void symbol(BitWriter& out, unsigned value) {
    if (value < 144) {
        out.code(0x30 + value, 8);
    } else if (value < 256) {
        out.code(0x190 + (value - 144), 9);
    } else if (value < 280) {
        out.code(value - 256, 7);
    } else {
        out.code(0xC0 + (value - 280), 8);
    }
}

void match(BitWriter& out, std::size_t length, std::size_t distance) {
    std::size_t code = LengthBase.size() - 1;
    while (LengthBase[code] > length) --code;
    symbol(out, unsigned(257 + code));
    out.bits(std::uint32_t(length - LengthBase[code]), LengthExtra[code]);
    std::size_t far = DistanceBase.size() - 1;
    while (DistanceBase[far] > distance) --far;
    out.code(std::uint32_t(far), 5);
    out.bits(std::uint32_t(distance - DistanceBase[far]), DistanceExtra[far]);
}

std::size_t hashAt(const Bytes& data, std::size_t at) {
    const std::uint32_t key =
        (std::uint32_t(data[at]) << 16) | (std::uint32_t(data[at + 1]) << 8) | data[at + 2];
    return (key * 2654435761u) >> 17;
}

struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
};

// The earlier places of each three bytes, newest first (hash chains), and the longest match among
// the newest MaxChain of them.
class MatchFinder {
  public:
    explicit MatchFinder(const Bytes& data)
        : data_(data), head_(HashSize, SIZE_MAX), previous_(data.size(), SIZE_MAX) {}

    void insert(std::size_t at) {
        if (at + MinMatch > data_.size()) return;
        const std::size_t hash = hashAt(data_, at);
        previous_[at] = head_[hash];
        head_[hash] = at;
    }

    // The longest match for the bytes at `at` among the places inserted before it.
    Match longest(std::size_t at) const {
        Match best;
        if (at + MinMatch > data_.size()) return best;
        const std::size_t limit = std::min(MaxMatch, data_.size() - at);
        std::size_t candidate = head_[hashAt(data_, at)];
        for (int tries = 0; candidate != SIZE_MAX && at - candidate <= Window && tries < MaxChain;
             ++tries, candidate = previous_[candidate]) {
            std::size_t length = 0;
            while (length < limit && data_[candidate + length] == data_[at + length]) ++length;
            if (length > best.length) best = {length, at - candidate};
            if (length == limit) break;
        }
        return best;
    }

  private:
    static constexpr int MaxChain = 4096;
    const Bytes& data_;
    std::vector<std::size_t> head_;
    std::vector<std::size_t> previous_;
};

} // namespace

// Greedy matching with one step of lookahead: a match is put off by a byte when the next place
// has a longer one.
Bytes deflateFixed(const Bytes& data) {
    BitWriter out;
    out.bits(1, 1); // the final block
    out.bits(1, 2); // of the fixed codes
    MatchFinder finder(data);
    std::size_t at = 0;
    while (at < data.size()) {
        const Match here = finder.longest(at);
        finder.insert(at);
        if (here.length >= MinMatch && finder.longest(at + 1).length <= here.length) {
            match(out, here.length, here.distance);
            for (std::size_t next = at + 1; next < at + here.length; ++next) finder.insert(next);
            at += here.length;
        } else {
            symbol(out, data[at]);
            ++at;
        }
    }
    symbol(out, 256);
    return out.finish();
}

} // namespace zarvok::tools
