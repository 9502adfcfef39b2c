#pragma once
#include "game/state/Form1.h"

#include <string>

namespace zarvok {

// Opens a sound (and plays it when asked). A sound that cannot be opened is reported and the
// game goes on without it.
void openSound(TForm1& form, const std::string& fileName, bool play);

} // namespace zarvok
