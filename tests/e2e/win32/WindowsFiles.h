#pragma once
// Readers of the Windows files the installer tests look into on Linux: a shortcut (.lnk), and an
// executable's resources (its version and its icon). Each throws std::runtime_error on a file it
// cannot read, so that a test fails with a message instead of reading past the end.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::string& path);

// What a shortcut starts, in Windows' terms: the program and the folder it starts in.
struct Shortcut {
    std::string target;
    std::string workingDirectory;
    std::string description;
};
Shortcut readShortcut(const Bytes& lnk);

// The version resource: the numbers of the fixed part and the strings of the first table.
struct VersionInfo {
    std::uint16_t fileVersion[4] = {};
    std::uint16_t productVersion[4] = {};
    std::map<std::string, std::string> strings;
};

// One picture of the program's icon as its group lists it, with its data.
struct IconPicture {
    int width = 0; // 256 where the group writes 0
    int height = 0;
    int bitCount = 0;
    Bytes data;
};

class PeResources {
  public:
    explicit PeResources(Bytes exe);
    // Whether the file has a COFF symbol table (it is not stripped).
    bool hasSymbolTable() const;
    VersionInfo version() const;
    // The pictures of the first icon group, in its order.
    std::vector<IconPicture> icon() const;

  private:
    // The data of the first resource of this type and id (any id when 0), in any language.
    Bytes find(std::uint32_t type, std::uint32_t id) const;
    std::size_t offsetOfRva(std::uint32_t rva) const;

    Bytes exe_;
    std::size_t coffHeader_ = 0;
    std::size_t resourceStart_ = 0; // file offset of the resource directory
    struct Section {
        std::uint32_t virtualAddress;
        std::uint32_t size;
        std::uint32_t rawOffset;
    };
    std::vector<Section> sections_;
};

// The width and height a PNG file's header gives; {0, 0} when the data is no PNG.
std::pair<int, int> pngSize(const Bytes& data);

} // namespace e2e
