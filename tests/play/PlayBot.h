#pragma once
// A player for the headless game that plays through the keys alone, as a decent person would:
// it finds the nearest cell from which an enemy can be shot (free cells only, walls and enemy
// cells block the way), drives there one cell at a time, turns to face the enemy and fires.
// It sidesteps an enemy shell that flies straight at it while there is time to get out of the way.
#include "backends/headless/Headless.h"
#include "game/state/Form1.h"

#include <cstdint>
#include <optional>

namespace zarvok::test {

class PlayBot {
  public:
    PlayBot(HeadlessPlatform& platform, TForm1& form) : platform_(platform), form_(form) {}

    // Gives the keys for this moment of the game; called between two timer events.
    void act();

    // How many shells the bot fired and how many cells it set off to drive.
    int shots() const { return shots_; }
    int cellsDriven() const { return cellsDriven_; }

  private:
    void press(std::uint16_t key);
    // Faces dir (one key when the tank faces another way) and fires when the gun has reloaded.
    void fireAt(std::uint8_t dir);
    // Sends the tank at rest one cell in dir: turns it first when needed; a taken cell ahead
    // leaves it where it is.
    void driveTowards(std::uint8_t dir);
    // Fires along the way while the tank runs and an enemy stands ahead of it.
    void actWhileMoving();
    void actAtRest();
    std::optional<std::uint8_t> dodgeDirection() const;

    HeadlessPlatform& platform_;
    TForm1& form_;
    int reload_ = 0; // timer events until the next shot
    int shots_ = 0;
    int cellsDriven_ = 0;
};

} // namespace zarvok::test
