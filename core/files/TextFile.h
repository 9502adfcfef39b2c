#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zarvok {

// A single-byte text file read line by line. A line ends at LF or CR LF; a lone CR is dropped
// and the line goes on; byte 26 ends the file. Reading past the end gives empty lines.
class TextFileReader {
  public:
    // Reads the file named in UTF-8 whole; a failure to open or read it raises EInOutError.
    explicit TextFileReader(const std::string& path);
    // The lines of a file's bytes, read already.
    explicit TextFileReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::string ReadLine();
    // True once nothing is left to read.
    bool Eof() const;

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

} // namespace zarvok
