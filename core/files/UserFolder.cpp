#include "core/files/UserFolder.h"

#include "core/files/FilePath.h"

#include <cstdlib>
#include <filesystem>

namespace zarvok {

#ifdef _WIN32
std::string userDataFolder() {
    // The wide environment, so that a user name with any letters comes through.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    return utf8Path(std::filesystem::path(appData) / L"Zarvok");
}
#else
std::string userDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/zarvok";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.local/share/zarvok";
}
#endif

} // namespace zarvok
