#pragma once
// The services as every backend's entry makes them around its own text, pictures, sound and
// clock.
#include "core/services/DiskFiles.h"
#include "core/services/MersenneRandom.h"
#include "core/services/Services.h"

namespace zarvok {

// The random source and the files that every backend gives the game alike.
struct StandardSources {
    explicit StandardSources(Clock& clock) : seededRandom(clock.seedFromClock()) {}
    MersenneRandom seededRandom;
    DiskFiles diskFiles;
};

// A backend's services: its drawing, sound and clock, with a random source seeded from that clock
// and the files on the disk. The sources come first, so that they exist before the services
// refer to them.
class StandardServices : private StandardSources, public BackendServices {
  public:
    StandardServices(const DrawingServices& drawing, SoundDevice& ownSound, Clock& ownClock)
        : StandardSources(ownClock), BackendServices{drawing, ownSound, ownClock, seededRandom,
                                                     diskFiles} {}
    StandardServices(const StandardServices&) = delete;
    StandardServices& operator=(const StandardServices&) = delete;
};

} // namespace zarvok
