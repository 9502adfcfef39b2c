#pragma once
// The editor's level codes on the clipboard: the level being edited goes out as its code (or the
// page's link to it), and a code or link taken from the clipboard adds its levels to the file.
#include "core/services/Clipboard.h"
#include "editor/LevelEditor.h"

#include <string>

namespace zarvok {

// Puts the code of the level being edited on the clipboard, as the link ADDRESS#level=CODE when
// pageAddress is not empty, and says in the editor what became of it.
void shareEditedLevel(LevelEditor& editor, Clipboard& clipboard, const std::string& pageAddress);

// Reads the clipboard's code or link and adds its levels after the file's last, as one step to
// undo; a code refused adds nothing and the editor says why in the reader's words.
void pasteLevelsCode(LevelEditor& editor, Clipboard& clipboard);

} // namespace zarvok
