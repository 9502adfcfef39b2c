/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target.
 * The target is not touched until the new content has been written and closed without error, and
 * each failure along the way ends in an exception.
 */
#include "core/files/WholeFileWrite.h"

#include "core/files/FilePath.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace zarvok {

namespace {

void writeNewFile(const std::filesystem::path& temporary, std::string_view bytes) {
    errno = 0;
    std::FILE* out = openForWriting(temporary);
    if (!out) throw FileWriteError(systemReason(errno));
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // Kept now because fclose may change errno, and the file is closed even after a failed write.
    const int writeError = errno;
    errno = 0;
    const bool closed = std::fclose(out) == 0;
    if (!written) throw FileWriteError(systemReason(writeError));
    // Closing can be the first step to report a failed write, so it counts as one.
    if (!closed) throw FileWriteError(systemReason(errno));
}

} // namespace

std::string systemReason(int errorCode) {
    return std::generic_category().message(errorCode != 0 ? errorCode : EIO);
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    static std::atomic<std::uint32_t> made{0};
    const auto ticks = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path candidate;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The counter's odd factor gives calls within the same clock tick different tags.
        const std::uint32_t tag = std::uint32_t(ticks ^ (ticks >> 32)) + made++ * 2654435761u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", unsigned(tag));
        candidate = target;
        // += adds to the file name itself, where /= would start a folder level.
        candidate += std::string(".tmp-") + hex;
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored)) break;
    }
    return candidate;
}

void writeFileWhole(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path temporary = temporaryBeside(target);
    try {
        writeNewFile(temporary, bytes);
        std::error_code renamed;
        std::filesystem::rename(temporary, target, renamed);
        if (renamed) throw FileWriteError(renamed.message());
    } catch (...) {
        std::error_code ignored;
        // This form reports through ignored instead of throwing, so the first error is the one
        // passed on.
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace zarvok
