#pragma once
// File names as the game keeps them: UTF-8 text in a std::string. Windows names its files in
// UTF-16 and reads a narrow name in its ANSI code page, so every file the game opens goes through
// these, which hand Windows the wide name; elsewhere a name is its bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zarvok {

// The file system's path for a UTF-8 name. Text that is not UTF-8 is taken in the system's own
// narrow encoding, as a narrow name always was.
std::filesystem::path pathFromUtf8(const std::string& utf8);

// A path as UTF-8 text.
std::string utf8Path(const std::filesystem::path& path);

// The current folder as UTF-8 text.
std::string utf8CurrentFolder();

// Opens a file named in UTF-8 to read its bytes, as std::fopen(name, "rb") does: a null pointer
// and errno set when it cannot.
std::FILE* openForReading(const std::string& name);

// Opens a file at path to write it anew, as std::fopen(name, "wb") does: a null pointer and errno
// set when it cannot.
std::FILE* openForWriting(const std::filesystem::path& path);

// The whole content of a file named in UTF-8. error is the errno of a failure to open or to read
// it, or 0; the bytes are empty after a failure.
std::vector<std::uint8_t> readWholeFile(const std::string& name, int& error);

} // namespace zarvok
