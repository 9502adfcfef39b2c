/*
 * Decodes two Windows formats from bytes held in memory: a shortcut, read from front to back, and
 * an executable's resources, reached by following addresses. The shortcut and resource parsers
 * read through Reader, whose bounds check turns a cut or damaged file into an exception. The
 * PeResources constructor finds the sections and the resource directory once. After that, find
 * walks the directory's tree and copies one resource out, and version and icon decode such copies
 * with offsets that count from the copy's own start.
 */
#include "WindowsFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace e2e {
namespace {

// Little-endian reads that refuse to go past the end.
class Reader {
  public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint8_t u8(std::size_t at) const {
        need(at, 1);
        return bytes_[at];
    }
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return std::uint16_t(bytes_[at] | bytes_[at + 1] << 8);
    }
    // A field cut in half still throws, from the second u16. The cast comes before the shift
    // because a 16-bit value promotes to int, which a shift by 16 could overflow.
    std::uint32_t u32(std::size_t at) const { return u16(at) | std::uint32_t(u16(at + 2)) << 16; }

    Bytes slice(std::size_t at, std::size_t size) const {
        need(at, size);
        return Bytes(bytes_.begin() + std::ptrdiff_t(at),
                     bytes_.begin() + std::ptrdiff_t(at + size));
    }

    // A string of single bytes up to its NUL.
    std::string ansiString(std::size_t at) const {
        std::string text;
        // Text without a NUL ends in u8's exception. The bytes are kept as they stand, with no
        // conversion to UTF-8.
        for (std::uint8_t c = u8(at); c != 0; c = u8(++at)) text += char(c);
        return text;
    }

    // count UTF-16 units from at as UTF-8 (count -1: up to the NUL); at ends past what was read.
    std::string utf16(std::size_t& at, long count = -1) const {
        std::string text;
        for (long read = 0; count < 0 || read < count; ++read, at += 2) {
            const unsigned unit = u16(at);
            if (count < 0 && unit == 0) {
                // The break skips the loop's own step, so the NUL is passed here. readVersionBlock
                // needs this to find the value behind a key. With a count given, NULs are ordinary
                // characters and stay in the text.
                at += 2;
                break;
            }
            appendUtf8(text, unit);
        }
        return text;
    }

    std::size_t size() const { return bytes_.size(); }

  private:
    void need(std::size_t at, std::size_t size) const {
        // The order matters: once at is known to be within the bytes, the subtraction cannot wrap,
        // whereas at + size could for a huge size taken from a file.
        if (at > bytes_.size() || size > bytes_.size() - at)
            throw std::runtime_error("the file ends too soon");
    }

    // Enough for the names and paths these tests meet (no surrogate pairs).
    static void appendUtf8(std::string& text, unsigned unit) {
        if (unit < 0x80) {
            text += char(unit);
        } else if (unit < 0x800) {
            // For example U+00F6 becomes 0xC3 0xB6: its upper bits give 3, its lower six 0x36.
            text += char(0xC0 | unit >> 6);
            text += char(0x80 | (unit & 0x3F));
        } else {
            text += char(0xE0 | unit >> 12);
            text += char(0x80 | (unit >> 6 & 0x3F));
            text += char(0x80 | (unit & 0x3F));
        }
    }

    // A reference, so the bytes must outlive the Reader and must not be resized while it is in
    // use.
    const Bytes& bytes_;
};

std::size_t align4(std::size_t at) {
    return (at + 3) & ~std::size_t(3);
}

// The shortcut's flags: which parts follow the header.
constexpr std::uint32_t HasTargetIdList = 0x01;
constexpr std::uint32_t HasLinkInfo = 0x02;
constexpr std::uint32_t HasName = 0x04;
constexpr std::uint32_t HasRelativePath = 0x08;
constexpr std::uint32_t HasWorkingDir = 0x10;
constexpr std::uint32_t HasArguments = 0x20;
constexpr std::uint32_t HasIconLocation = 0x40;
constexpr std::uint32_t IsUnicode = 0x80;
constexpr std::uint32_t LinkHeaderSize = 0x4C;
constexpr std::uint32_t VolumeIdAndLocalBasePath = 0x01;

// The target's path from a LinkInfo block: its UTF-16 form where the block has one.
std::string localBasePath(const Reader& r, std::size_t info) {
    const std::uint32_t headerSize = r.u32(info + 4);
    // Without a local path the target stays empty, which is not an error.
    if (!(r.u32(info + 8) & VolumeIdAndLocalBasePath)) return {};
    // The offsets of the UTF-16 forms take bytes 28 to 35 of the block, so only a header of at
    // least 0x24 bytes holds them. Either way the path comes in two parts, a base and a suffix,
    // and both offsets count from the block's start.
    if (headerSize >= 0x24) {
        std::size_t at = info + r.u32(info + 28);
        std::string path = r.utf16(at);
        at = info + r.u32(info + 32);
        return path + r.utf16(at);
    }
    return r.ansiString(info + r.u32(info + 16)) + r.ansiString(info + r.u32(info + 24));
}

// The version resource's tree of blocks: a key, a value (the fixed numbers or a string) and
// blocks inside.
struct VersionBlock {
    std::string key;
    // An offset into the Reader's bytes, not the value itself, so it means something only together
    // with the same data.
    std::size_t valueAt = 0;
    bool text = false;
    std::vector<VersionBlock> children;
};

// Reads the block at this offset and, by recursion, those inside it. A block may not reach past
// end, its parent's end; next receives the offset where a sibling would start.
VersionBlock readVersionBlock(const Reader& r, std::size_t at, std::size_t end, std::size_t& next) {
    const std::size_t length = r.u16(at);
    // The length includes its own six bytes of header. Refusing less also keeps the parent's loop
    // moving forward: a length of 0 would read the same block for ever.
    if (length < 6 || at + length > end) throw std::runtime_error("a bad version block");
    const std::size_t blockEnd = at + length;
    const std::size_t valueLength = r.u16(at + 2);
    VersionBlock block;
    block.text = r.u16(at + 4) == 1;
    std::size_t pos = at + 6;
    block.key = r.utf16(pos);
    pos = align4(pos);
    block.valueAt = pos;
    // A text value's length counts UTF-16 units, a binary one's counts bytes: 6 means 12 bytes of
    // text but 6 of numbers.
    pos = align4(pos + (block.text ? 2 * valueLength : valueLength));
    // Padding can carry pos beyond blockEnd, so the test is for less, not for unequal. A length
    // leaves out the padding behind the block: one of 58 bytes at 0 has its sibling at 60.
    while (pos < blockEnd) {
        std::size_t childNext = 0;
        block.children.push_back(readVersionBlock(r, pos, blockEnd, childNext));
        pos = childNext;
    }
    next = align4(blockEnd);
    return block;
}

constexpr std::uint32_t RtIcon = 3;
constexpr std::uint32_t RtGroupIcon = 14;
constexpr std::uint32_t RtVersion = 16;
constexpr std::uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t Subdirectory = 0x80000000u;

} // namespace

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Shortcut readShortcut(const Bytes& lnk) {
    const Reader r(lnk);
    if (r.u32(0) != LinkHeaderSize) throw std::runtime_error("not a shortcut");
    const std::uint32_t flags = r.u32(20);
    std::size_t at = LinkHeaderSize;
    // The list's size word does not count itself, hence the 2: a list of 100 bytes at 76 ends at
    // 178.
    if (flags & HasTargetIdList) at += 2 + r.u16(at);
    Shortcut shortcut;
    if (flags & HasLinkInfo) {
        shortcut.target = localBasePath(r, at);
        // This block's size does count itself. The step comes after localBasePath, which needs the
        // block's start.
        at += r.u32(at);
    }
    // Then the strings, each its count of characters and the characters, in this order. Wine
    // counts a closing NUL too, which Windows leaves out.
    const auto nextString = [&] {
        const std::uint16_t count = r.u16(at);
        at += 2;
        std::string text;
        if (flags & IsUnicode) {
            text = r.utf16(at, count);
        } else {
            for (std::uint16_t i = 0; i < count; ++i) text += char(r.u8(at++));
        }
        while (text.ends_with('\0')) text.pop_back();
        return text;
    };
    if (flags & HasName) shortcut.description = nextString();
    // Called only to move at past a string nobody asks for; without it the next string would be
    // read from the wrong place.
    if (flags & HasRelativePath) nextString();
    if (flags & HasWorkingDir) shortcut.workingDirectory = nextString();
    if (flags & HasArguments) nextString();
    if (flags & HasIconLocation) nextString();
    return shortcut;
}

PeResources::PeResources(Bytes exe) : exe_(std::move(exe)) {
    // Reads the member, since the parameter has been moved from and no longer holds the file.
    const Reader r(exe_);
    if (r.u16(0) != 0x5A4D) throw std::runtime_error("not an executable");
    const std::size_t pe = r.u32(0x3C);
    if (r.u32(pe) != 0x00004550) throw std::runtime_error("not a PE file");
    coffHeader_ = pe + 4;
    const std::size_t optionalHeader = coffHeader_ + 20;
    const bool pe32Plus = r.u16(optionalHeader) == 0x20B;
    // The directories start later in the 64-bit form, whose header has wider fields. Their count
    // is the four bytes just before them, and the resource directory is the third, at index 2.
    const std::size_t directories = optionalHeader + (pe32Plus ? 112 : 96);
    if (r.u32(directories - 4) < 3) throw std::runtime_error("no resource directory");
    const std::uint32_t resourceRva = r.u32(directories + 2 * 8);
    // The optional header's size comes from the file, as it varies with the form and the number of
    // directories.
    const std::size_t sectionTable = optionalHeader + r.u16(coffHeader_ + 16);
    for (std::size_t i = 0; i < r.u16(coffHeader_ + 2); ++i) {
        const std::size_t section = sectionTable + 40 * i;
        sections_.push_back({r.u32(section + 12), std::max(r.u32(section + 8), r.u32(section + 16)),
                             r.u32(section + 20)});
    }
    // Needs sections_ to be filled: the directory's address is one in memory, and only the
    // sections turn it into a file offset.
    resourceStart_ = offsetOfRva(resourceRva);
}

std::size_t PeResources::offsetOfRva(std::uint32_t rva) const {
    for (const Section& section : sections_) {
        // The first test keeps the unsigned subtraction from wrapping. For example, with a section
        // at 0x5000 stored at 0x3200, the address 0x5010 gives 0x3210.
        if (rva >= section.virtualAddress && rva - section.virtualAddress < section.size)
            return rva - section.virtualAddress + section.rawOffset;
    }
    throw std::runtime_error("an address outside the file's sections");
}

bool PeResources::hasSymbolTable() const {
    const Reader r(exe_);
    return r.u32(coffHeader_ + 8) != 0 || r.u32(coffHeader_ + 12) != 0;
}

Bytes PeResources::find(std::uint32_t type, std::uint32_t id) const {
    const Reader r(exe_);
    // Three levels: type, id, language. An entry's name, then where it leads: a directory (top
    // bit set) or, at the last level, the data's address and size.
    const auto entryOf = [&](std::size_t directory, std::uint32_t wanted) -> std::uint32_t {
        // Entries with names and entries with numbers are counted apart but lie in one row, so the
        // sum covers both.
        const std::size_t count = std::size_t(r.u16(directory + 12)) + r.u16(directory + 14);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = directory + 16 + 8 * i;
            if (wanted == 0 || r.u32(entry) == wanted) return r.u32(entry + 4);
        }
        throw std::runtime_error("no resource " + std::to_string(type) + "/" + std::to_string(id));
    };
    std::uint32_t next = entryOf(resourceStart_, type);
    // The type is already looked up; this goes down to the id, then to the language, where 0 takes
    // the first entry. Offsets in the tree count from the directory's start: 0x80000030 leads to
    // the directory 0x30 bytes in.
    for (const std::uint32_t wanted : {id, 0u}) {
        if (!(next & Subdirectory)) throw std::runtime_error("a bad resource directory");
        next = entryOf(resourceStart_ + (next & ~Subdirectory), wanted);
    }
    const std::size_t dataEntry = resourceStart_ + next;
    // Unlike the tree's offsets, the data's address is one in memory and has to go through the
    // sections.
    return r.slice(offsetOfRva(r.u32(dataEntry)), r.u32(dataEntry + 4));
}

VersionInfo PeResources::version() const {
    const Bytes data = find(RtVersion, 1);
    const Reader r(data);
    std::size_t next = 0;
    const VersionBlock root = readVersionBlock(r, 0, data.size(), next);
    if (root.key != "VS_VERSION_INFO" || r.u32(root.valueAt) != FixedInfoSignature)
        throw std::runtime_error("not a version resource");
    VersionInfo info;
    for (int i = 0; i < 2; ++i) {
        info.fileVersion[2 * i] = r.u16(root.valueAt + 10 + 4 * i);
        info.fileVersion[2 * i + 1] = r.u16(root.valueAt + 8 + 4 * i);
        info.productVersion[2 * i] = r.u16(root.valueAt + 18 + 4 * i);
        info.productVersion[2 * i + 1] = r.u16(root.valueAt + 16 + 4 * i);
    }
    for (const VersionBlock& block : root.children) {
        if (block.key != "StringFileInfo" || block.children.empty()) continue;
        for (const VersionBlock& entry : block.children.front().children) {
            // A copy, because utf16 moves the offset it is given.
            std::size_t at = entry.valueAt;
            info.strings[entry.key] = entry.text ? r.utf16(at) : std::string();
        }
    }
    return info;
}

std::vector<IconPicture> PeResources::icon() const {
    const Bytes group = find(RtGroupIcon, 0);
    const Reader r(group);
    std::vector<IconPicture> pictures;
    for (std::size_t i = 0; i < r.u16(4); ++i) {
        const std::size_t entry = 6 + 14 * i;
        IconPicture picture;
        picture.width = r.u8(entry) == 0 ? 256 : r.u8(entry);
        picture.height = r.u8(entry + 1) == 0 ? 256 : r.u8(entry + 1);
        picture.bitCount = r.u16(entry + 6);
        // The group only describes its pictures; each one's data is a resource of its own, found
        // by the id that ends the 14-byte entry. If one is missing, find throws and no list is
        // returned.
        picture.data = find(RtIcon, r.u16(entry + 12));
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::pair<int, int> pngSize(const Bytes& data) {
    static const Bytes Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first because the comparisons and both reads below rely on it: the
    // height ends at byte 23. Icon data in the bitmap form fails the signature and gives {0, 0}.
    if (data.size() < 24 || !std::equal(Signature.begin(), Signature.end(), data.begin()) ||
        std::string(data.begin() + 12, data.begin() + 16) != "IHDR")
        return {0, 0};
    const auto bigEndian = [&](std::size_t at) {
        // PNG stores its numbers with the high byte first: 0, 0, 1, 0 is 256.
        return int(std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
                   std::uint32_t(data[at + 2]) << 8 | data[at + 3]);
    };
    return {bigEndian(16), bigEndian(20)};
}

} // namespace e2e
