#pragma once
#include "tools/Image.h"

namespace zarvok::tools {

enum class TankKind { Player, Enemy };
enum class Facing { Up, Down, Left, Right };

// A tank seen from above, drawn at any size (size by size pixels) on black. The design leaves a
// black margin of 1/40 of the size all around. samplesPerAxis = 1 gives crisp pixels in a few
// flat shades; larger values smooth the edges for big pictures.
Image drawTank(TankKind kind, Facing facing, int size, int samplesPerAxis = 1);

} // namespace zarvok::tools
