/*
 * Converts field pixels to map cells by truncated division, and tests divisibility through one
 * shared floating-point helper.
 */
#include "game/state/GameState.h"

#include "core/files/FilePath.h"

#include <cmath>
#include <cstdlib>

namespace zarvok {

namespace {
// trunc(v / d * 100) == trunc(v / d) * 100, the products as 64-bit integers.
bool isMultipleBy100Test(std::int32_t v, double d) {
    const double q = double(v) / d;
    // Keeps two decimals of the quotient: 50 / 40 compares 125 with 100 and fails, 80 / 40
    // compares 200 with 200 and passes.
    return std::int64_t(std::trunc(q * 100.0)) == std::int64_t(std::trunc(q)) * 100;
}
} // namespace

bool onGrid(std::int32_t v) {
    return isMultipleBy100Test(v, double(CellSize));
}

bool isMultipleOf3(std::int32_t v) {
    return isMultipleBy100Test(v, 3.0);
}

// The sign is dropped first: -45 gives 3 here, but 1 in shellCell.
int tankCell(std::int32_t v) {
    return int(std::trunc(std::fabs(double(v)) / CellSize)) + 2;
}

int shellCell(std::int32_t v) {
    return int(std::trunc(double(v) / CellSize)) + 2;
}

std::string currentDirectory() {
    return utf8CurrentFolder();
}

} // namespace zarvok
