#pragma once
// The one table of keys every backend's mapping is tested against (game-keys.txt), read from
// the text the build embeds, so the same rows run natively, under Wine and in node.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zarvok::testing {

struct GameKeyCase {
    std::string key; // the physical key, as KeyboardEvent.code names it ("ArrowLeft", "KeyS")
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    std::optional<std::uint16_t> gameKey;
    std::vector<std::string> keptBy; // "desktop", "windows", "page"
    int line = 0;                    // in game-keys.txt

    // What the game receives on this platform: nothing where the platform keeps the combination.
    std::optional<std::uint16_t> expectedOn(const std::string& platform) const;
    // "Ctrl+Alt+Space" for messages and test names.
    std::string name() const;
};

std::ostream& operator<<(std::ostream& out, const GameKeyCase& c);

// The rows of game-keys.txt; throws std::runtime_error naming the line of a malformed row.
std::vector<GameKeyCase> parseGameKeyTable(const std::string& text);
std::vector<GameKeyCase> gameKeyTable();

} // namespace zarvok::testing
