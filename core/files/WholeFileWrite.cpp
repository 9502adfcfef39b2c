#include "core/files/WholeFileWrite.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace zarvok {

namespace {

void writeNewFile(const std::filesystem::path& temporary,
                  const std::function<void(std::ostream&)>& write) {
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw FileWriteError(systemReason(errno));
    write(out);
    out.flush();
    if (!out) throw FileWriteError(systemReason(errno));
    out.close();
    if (!out) throw FileWriteError(systemReason(errno));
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
        const std::uint32_t tag = std::uint32_t(ticks ^ (ticks >> 32)) + made++ * 2654435761u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", unsigned(tag));
        candidate = target;
        candidate += std::string(".tmp-") + hex;
        std::error_code ignored;
        if (!std::filesystem::exists(candidate, ignored)) break;
    }
    return candidate;
}

void writeFileWhole(const std::filesystem::path& target,
                    const std::function<void(std::ostream&)>& write) {
    const std::filesystem::path temporary = temporaryBeside(target);
    try {
        writeNewFile(temporary, write);
        std::error_code renamed;
        std::filesystem::rename(temporary, target, renamed);
        if (renamed) throw FileWriteError(renamed.message());
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace zarvok
