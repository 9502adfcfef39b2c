#pragma once
// The page's copy of the game's controls (core/controls/GameControls.h): an ES module the page
// imports, written by the build.
#include <string>
#include <string_view>

namespace zarvok::tools {

// The module's text: keyboardKeys, the KeyboardEvent.key names the page maps by name with their
// virtual keys, and touchButtons, the touch buttons in the page's order.
std::string pageControlsModule();

// A UTF-8 text as a JavaScript string in single quotes, in ASCII: other characters as \u escapes.
// Throws std::invalid_argument for text that is not UTF-8.
std::string javaScriptString(std::string_view utf8);

} // namespace zarvok::tools
