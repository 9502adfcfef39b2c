#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace zarvok {

// An input/output error, raised where a file cannot be opened or read. The loop that runs the
// handlers catches it and shows its message; File is the file as the game named it (empty when
// none is in question), for saying where it was looked for.
class EFileError : public std::runtime_error {
  public:
    explicit EFileError(const std::string& message, std::string file = {})
        : std::runtime_error(message), File(std::move(file)) {}
    std::string File;
};

// The levels file's error: its message names the reason as the game reports it.
class EInOutError : public EFileError {
  public:
    EInOutError(int errorCode, const std::string& message, std::string file = {})
        : EFileError(message, std::move(file)), ErrorCode(errorCode) {}
    int ErrorCode;
};

// The message for a system error code (errno): "File not found", "File access denied",
// "Too many open files", "Invalid filename", else "I/O error %d".
std::string ioErrorMessage(int errorCode);

// Why a file cannot be opened and read, in the words above; an empty string when it can.
std::string readFailure(const std::string& path);

// Raises EInOutError for a system error code met with a file.
[[noreturn]] void raiseIoError(int errorCode, const std::string& file);

// Raise the errors of a picture or a sound that cannot be loaded: "Cannot load picture "PATH":
// REASON", "Cannot open sound "PATH": REASON".
[[noreturn]] void raisePictureError(const std::string& path, const std::string& reason);
[[noreturn]] void raiseSoundError(const std::string& path, const std::string& reason);

// Where a file was looked for, as a line under an error's message: the file's name and the folder
// it was looked for in (the current one, for a name without a folder).
std::string lookedForLine(const std::string& file);

} // namespace zarvok
