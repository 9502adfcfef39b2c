#pragma once
#include <cstdio>
#include <string>

namespace zarvok {

// A single-byte text file read line by line. A line ends at LF or CR LF; a lone CR is dropped
// and the line goes on; byte 26 ends the file. Reading past the end gives empty lines.
// Open and read failures raise EInOutError.
class TextFileReader {
  public:
    explicit TextFileReader(const std::string& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    std::string ReadLine();
    // True once nothing is left to read.
    bool Eof();

  private:
    int peekByte();

    std::FILE* file_ = nullptr;
    bool ended_ = false;
};

} // namespace zarvok
