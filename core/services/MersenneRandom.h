#pragma once
#include "core/services/Services.h"

#include <random>

namespace zarvok {

// Uniform reals in [0, 1) from a Mersenne twister.
class MersenneRandom final : public RandomSource {
  public:
    explicit MersenneRandom(std::uint64_t seed = 5489u) : engine_(seed) {}
    double next() override;
    void reseed(std::uint64_t seed) override { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

} // namespace zarvok
