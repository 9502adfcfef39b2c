#include "backends/sdl/X11Window.h"
#include "backends/sdl/X11Errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace zarvok {

void prepareX11Connection() {
    // Xlib's 16 KB output buffer would send each tank's update in a write of its own, and wake
    // the server for each; 256 KB holds a timer event's updates. A user's own size is kept.
    setenv("XLIBBUFFERSIZE", "256", 0);
    // The game reads keys, never text, so its input method needs no compose table; loading the
    // locale's table took about a tenth of the time to the first picture.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    installX11ErrorHandler();
}

struct X11Window::Impl {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    std::vector<std::uint32_t> band; // scaled rows on their way out

    // Sets up an image over 0x00RRGGBB pixels in this window's format; false when Xlib cannot.
    bool imageOver(const std::uint32_t* pixels, int width, int height, int pitch,
                   XImage& image) const;
    // Sends a part of an image to the same place in the window, in requests the server reads
    // into its standing buffer: a larger one makes it allocate (and fault in) a buffer the
    // request's size.
    void putInBands(XImage& image, const PixelArea& part);
};

namespace {

// The size of request the X server reads without growing its buffer.
constexpr int RequestBytes = 16 * 1024;

// Rows of a width that fit one request; at least one.
int rowsPerRequest(int width) {
    return std::max(1, RequestBytes / std::max(1, width * 4));
}

PixelArea clipped(const PixelArea& area, int width, int height) {
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
            std::min(area.bottom, height)};
}

// Whether the window's pixels are 32-bit words laid out as the picture's: 0x00RRGGBB, in the
// byte order of this machine.
bool picturePixels(Display* display, const XWindowAttributes& attributes) {
    const Visual* visual = attributes.visual;
    if (!visual || attributes.depth != 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool words = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == 24) words = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return words && ImageByteOrder(display) == hostOrder;
}

} // namespace

X11Window::X11Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Window::~X11Window() {
    if (impl_->gc) XFreeGC(impl_->display, impl_->gc);
}

std::unique_ptr<X11Window> X11Window::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    installX11ErrorHandler();
    auto impl = std::make_unique<Impl>();
    impl->display = info.info.x11.display;
    impl->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl->display, impl->window, &attributes) ||
        !picturePixels(impl->display, attributes))
        return nullptr;
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    const std::uint32_t pixel = 0;
    XImage probe;
    if (!impl->imageOver(&pixel, 1, 1, 1, probe)) return nullptr;
    impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
    if (!impl->gc) return nullptr;
    return std::unique_ptr<X11Window>(new X11Window(std::move(impl)));
}

bool X11Window::Impl::imageOver(const std::uint32_t* pixels, int width, int height, int pitch,
                                XImage& image) const {
    image = XImage{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    image.byte_order = ImageByteOrder(display);
    image.bitmap_unit = 32;
    image.bitmap_bit_order = MSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = pitch * 4;
    image.bits_per_pixel = 32;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    return XInitImage(&image) != 0;
}

void X11Window::Impl::putInBands(XImage& image, const PixelArea& part) {
    const int rows = rowsPerRequest(part.width());
    for (int top = part.top; top < part.bottom; top += rows) {
        const int height = std::min(rows, part.bottom - top);
        XPutImage(display, window, gc, &image, part.left, top, part.left, top,
                  unsigned(part.width()), unsigned(height));
    }
}

void X11Window::put(const std::uint32_t* pixels, int width, int height, int pitch,
                    const std::vector<PixelArea>& areas) {
    XImage image;
    if (!impl_->imageOver(pixels, width, height, pitch, image)) return;
    for (const PixelArea& area : areas) {
        const PixelArea part = clipped(area, width, height);
        if (!part.empty()) impl_->putInBands(image, part);
    }
    XFlush(impl_->display);
}

void X11Window::putScaled(const std::uint32_t* pixels, int width, int height, int factor,
                          const std::vector<PixelArea>& areas) {
    for (const PixelArea& area : areas) {
        const PixelArea part = clipped(area, width, height);
        if (part.empty()) continue;
        // A few source rows at a time, scaled into the band and sent.
        const int bandWidth = part.width() * factor;
        const int sourceRows = std::max(1, rowsPerRequest(bandWidth) / factor);
        impl_->band.resize(std::size_t(bandWidth) * std::size_t(sourceRows * factor));
        for (int top = part.top; top < part.bottom; top += sourceRows) {
            const int rows = std::min(sourceRows, part.bottom - top);
            for (int row = 0; row < rows; ++row) {
                const std::uint32_t* source =
                    pixels + std::size_t(top + row) * std::size_t(width) + part.left;
                std::uint32_t* first = impl_->band.data() + std::size_t(row * factor) * bandWidth;
                for (int x = 0; x < part.width(); ++x)
                    std::fill_n(first + x * factor, factor, source[x]);
                for (int copy = 1; copy < factor; ++copy)
                    std::copy_n(first, bandWidth, first + std::size_t(copy) * bandWidth);
            }
            XImage image;
            if (!impl_->imageOver(impl_->band.data(), bandWidth, rows * factor, bandWidth, image))
                return;
            XPutImage(impl_->display, impl_->window, impl_->gc, &image, 0, 0, part.left * factor,
                      top * factor, unsigned(bandWidth), unsigned(rows * factor));
        }
    }
    XFlush(impl_->display);
}

bool X11Window::waitForInput(int timeoutMs) {
    // Events that came with a reply wait inside Xlib, not on the connection.
    if (XEventsQueued(impl_->display, QueuedAfterReading) > 0) return true;
    pollfd connection{ConnectionNumber(impl_->display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) != 0;
}

} // namespace zarvok
