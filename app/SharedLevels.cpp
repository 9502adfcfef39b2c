/*
 * Prints the share code of a levels file, bare or as a link. printShareCode reads the file, has
 * the code made and lets shareLine choose the form; a failure at either step goes to err and
 * leaves out untouched.
 */
#include "app/SharedLevels.h"

#include "app/CommandLine.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/files/ShareCode.h"
#include "levels/LevelsShareCode.h"

#ifndef ZARVOK_PAGE_ADDRESS
// Without an address from the build, pageAddress returns an empty string, which makes shareLine
// return the bare code.
#define ZARVOK_PAGE_ADDRESS ""
#endif

namespace zarvok {

std::string pageAddress() {
    return ZARVOK_PAGE_ADDRESS;
}

std::string shareLine(const std::string& code, const std::string& address) {
    return address.empty() ? code : shareLink(address, ShareKind::Levels, code);
}

int printShareCode(const std::string& shown, const std::string& path, std::int32_t level,
                   const std::string& address, std::ostream& out, std::ostream& err) {
    int error = 0;
    const std::vector<std::uint8_t> file = readWholeFile(path, error);
    if (error != 0) {
        err << "zarvok: " << shown << ": " << ioErrorMessage(error) << '\n';
        return UsageErrorStatus;
    }
    // An empty refusal is what marks success, so made.code is used only after this test.
    const LevelsCodeMaking made = makeLevelsShareCode(file, level);
    if (!made.refusal.empty()) {
        err << "zarvok: " << shown << ": " << made.refusal << '\n';
        return UsageErrorStatus;
    }
    out << shareLine(made.code, address) << '\n';
    return 0;
}

} // namespace zarvok
