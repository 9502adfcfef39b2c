#pragma once
// Copying the form's picture into a window's surface: all of it, or just what changed.
#include "backends/common/WindowLayout.h"
#include "core/toolkit/Canvas.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace zarvok {

// An SDL surface over a picture's pixels (0x00RRGGBB); the pixels must outlive it.
SDL_Surface* wrapPixels(const std::uint32_t* pixels, int width, int height);

// Draws the canvas into the target at the layout's place and returns the target rectangles that
// changed. Whole draws the entire picture with black margins around it; otherwise only the
// canvas's changed areas are drawn, scaled to where they show. At a fractional scale every draw
// is whole, as scaled parts would not meet the whole picture's pixels exactly.
std::vector<SDL_Rect> drawPicture(SDL_Surface* target, const PictureLayout& layout,
                                  const TCanvas& canvas, bool whole);
// The same for a chosen list of the canvas's areas in place of all it changed.
std::vector<SDL_Rect> drawPicture(SDL_Surface* target, const PictureLayout& layout,
                                  const TCanvas& canvas, bool whole,
                                  const std::vector<PixelArea>& areas);

} // namespace zarvok
