/*
 * Splits a file's bytes, held in memory from the start, into lines; ReadLine moves next_ forward
 * and Eof decides where it must stop.
 */
#include "core/files/TextFile.h"

#include "core/files/FileError.h"
#include "core/files/FilePath.h"

namespace zarvok {

namespace {

constexpr std::uint8_t CtrlZ = 26;

std::vector<std::uint8_t> readOrRaise(const std::string& path) {
    int error = 0;
    std::vector<std::uint8_t> bytes = readWholeFile(path, error);
    if (error != 0) raiseIoError(error, path);
    return bytes;
}

} // namespace

TextFileReader::TextFileReader(const std::string& path) : bytes_(readOrRaise(path)) {}

bool TextFileReader::Eof() const {
    // ReadLine never steps over byte 26, so once reached it keeps this true whatever follows it.
    return next_ >= bytes_.size() || bytes_[next_] == CtrlZ;
}

std::string TextFileReader::ReadLine() {
    std::string line;
    while (!Eof()) {
        const std::uint8_t c = bytes_[next_++];
        if (c == '\n') break;
        if (c == '\r') {
            // "a\rb\r\nc" gives "ab", then "c".
            if (!Eof() && bytes_[next_] == '\n') {
                ++next_;
                break;
            }
            continue; // a lone CR is dropped and the line goes on
        }
        line.push_back(char(c));
    }
    return line;
}

} // namespace zarvok
