#include "core/services/MersenneRandom.h"

namespace zarvok {

// 53 random bits scaled into [0, 1): never 1.0.
double MersenneRandom::next() {
    return double(engine_() >> 11) * 0x1.0p-53;
}

} // namespace zarvok
