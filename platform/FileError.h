#pragma once
#include <stdexcept>
#include <string>

namespace zarvok {

// An input/output error, raised where a file cannot be opened or read. The loop that runs the
// handlers catches it and shows its message.
class EFileError : public std::runtime_error {
  public:
    explicit EFileError(const std::string& message) : std::runtime_error(message) {}
};

// The levels file's error: its message names the reason as the game reports it.
class EInOutError : public EFileError {
  public:
    EInOutError(int errorCode, const std::string& message)
        : EFileError(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The message for a system error code (errno): "File not found", "File access denied",
// "Too many open files", "Invalid filename", else "I/O error %d".
std::string ioErrorMessage(int errorCode);

// Why a file cannot be opened and read, in the words above; an empty string when it can.
std::string readFailure(const std::string& path);

// Raises EInOutError for a system error code.
[[noreturn]] void raiseIoError(int errorCode);

} // namespace zarvok
