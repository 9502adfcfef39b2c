/*
 * Scales the canvas's picture into a window surface and tells the caller which rectangles to
 * update. drawPicture wraps the canvas's pixels in a short-lived surface, then drawWhole repaints
 * everything, margins included, or drawChanges copies the areas one by one. Showing the result is
 * left to the caller.
 */
#include "backends/sdl/SdlPresent.h"

namespace zarvok {

namespace {

SDL_Rect toSdl(const PixelArea& area) {
    return {area.left, area.top, area.width(), area.height()};
}

// Paints the window black around the picture.
void fillMargins(SDL_Surface* target, const PictureLayout& layout) {
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const int right = layout.x + layout.width;
    const int bottom = layout.y + layout.height;
    // The top and bottom strips span the full width and the side strips just the picture's height,
    // so none overlap. A 640x400 picture at (80, 100) in an 800x600 target gets strips of 800x100
    // at y 0 and y 500, and of 80x400 at x 0 and x 720.
    const SDL_Rect margins[] = {
        {0, 0, target->w, layout.y},
        {0, bottom, target->w, target->h - bottom},
        {0, layout.y, layout.x, layout.height},
        {right, layout.y, target->w - right, layout.height},
    };
    for (const SDL_Rect& margin : margins) {
        // Where the picture reaches or passes the target's edge, the strip's size is zero or
        // negative and it is skipped.
        if (margin.w > 0 && margin.h > 0) SDL_FillRect(target, &margin, black);
    }
}

std::vector<SDL_Rect> drawWhole(SDL_Surface* picture, SDL_Surface* target,
                                const PictureLayout& layout) {
    fillMargins(target, layout);
    SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
    SDL_BlitScaled(picture, nullptr, target, &place);
    // The margins were painted too, so the whole target counts as changed, not just the picture's
    // place.
    return {SDL_Rect{0, 0, target->w, target->h}};
}

std::vector<SDL_Rect> drawChanges(SDL_Surface* picture, SDL_Surface* target,
                                  const PictureLayout& layout,
                                  const std::vector<PixelArea>& areas) {
    std::vector<SDL_Rect> updated;
    updated.reserve(areas.size());
    for (const PixelArea& area : areas) {
        SDL_Rect source = toSdl(area);
        SDL_Rect place = toSdl(layout.toWindow(area));
        updated.push_back(place); // the blit may clip its copy of the place
        SDL_BlitScaled(picture, &source, target, &place);
    }
    return updated;
}

} // namespace

// The pitch of width times four means the rows must be packed without gaps. SDL asks for a mutable
// pointer, but drawPicture uses the surface only as the source of a blit.
SDL_Surface* wrapPixels(const std::uint32_t* pixels, int width, int height) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                              width * 4, SDL_PIXELFORMAT_RGB888);
}

std::vector<SDL_Rect> drawPicture(SDL_Surface* target, const PictureLayout& layout,
                                  const TCanvas& canvas, bool whole) {
    return drawPicture(target, layout, canvas, whole, canvas.changedAreas());
}

std::vector<SDL_Rect> drawPicture(SDL_Surface* target, const PictureLayout& layout,
                                  const TCanvas& canvas, bool whole,
                                  const std::vector<PixelArea>& areas) {
    if (!whole && areas.empty()) return {};
    SDL_Surface* picture = wrapPixels(canvas.pixelData().data(), canvas.Width(), canvas.Height());
    if (!picture) return {};
    std::vector<SDL_Rect> updated = whole || !layout.wholeFactor()
                                        ? drawWhole(picture, target, layout)
                                        : drawChanges(picture, target, layout, areas);
    // This frees the surface alone; the pixels still belong to the canvas.
    SDL_FreeSurface(picture);
    return updated;
}

} // namespace zarvok
