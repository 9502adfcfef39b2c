#include "platform/TextFile.h"

#include "platform/FileError.h"
#include "platform/FilePath.h"

#include <cerrno>

namespace zarvok {

namespace {
constexpr int CtrlZ = 26;
}

TextFileReader::TextFileReader(const std::string& path) {
    errno = 0;
    file_ = openForReading(path);
    if (!file_) raiseIoError(errno != 0 ? errno : EIO);
}

TextFileReader::~TextFileReader() {
    if (file_) std::fclose(file_);
}

int TextFileReader::peekByte() {
    if (ended_) return EOF;
    errno = 0;
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) raiseIoError(errno != 0 ? errno : EIO);
        ended_ = true;
        return EOF;
    }
    if (c == CtrlZ) {
        ended_ = true;
        return EOF;
    }
    std::ungetc(c, file_);
    return c;
}

bool TextFileReader::Eof() {
    return peekByte() == EOF;
}

std::string TextFileReader::ReadLine() {
    std::string line;
    while (peekByte() != EOF) {
        const int c = std::getc(file_);
        if (c == '\n') break;
        if (c == '\r') {
            if (peekByte() == '\n') {
                std::getc(file_);
                break;
            }
            continue; // a lone CR is dropped and the line goes on
        }
        line.push_back(char(c));
    }
    return line;
}

} // namespace zarvok
