#pragma once
// The name of the settings and levels file: the game opens it in its folder at start-up, the
// command line and the editor take it when no file is named, and the page writes a dropped or
// edited file under it so that the game reads it there.

namespace zarvok {

inline constexpr char LevelsFileName[] = "ZARVOK!.TXT";

} // namespace zarvok
