#pragma once
// The folder of the player's own files: on Linux $XDG_DATA_HOME/zarvok (by default
// ~/.local/share/zarvok), on Windows %APPDATA%\Zarvok. Empty when the system names none.
#include <string>

namespace zarvok {

std::string userDataFolder();

} // namespace zarvok
