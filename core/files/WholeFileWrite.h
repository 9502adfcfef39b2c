#pragma once
// Writing a file whole or not at all: the content goes into a new file beside the target, which is
// then renamed over it. A reader never sees half a file, and a failure leaves the old one as it
// was.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarvok {

// A file that could not be written: what() is the system's reason ("Permission denied").
class FileWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The system's words for an errno ("Permission denied"); EIO's for 0.
std::string systemReason(int errorCode);

// A name beside target that no file has yet: target.tmp- and eight hex digits.
std::filesystem::path temporaryBeside(const std::filesystem::path& target);

// Writes target with the bytes given. Raises FileWriteError when the file cannot be written or
// renamed; then the temporary file is removed and the old target is left whole.
void writeFileWhole(const std::filesystem::path& target, std::string_view bytes);

} // namespace zarvok
