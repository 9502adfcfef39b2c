#include "platform/sdl/X11Window.h"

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
}

struct X11Window::Impl {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
};

namespace {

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
    auto impl = std::make_unique<Impl>();
    impl->display = info.info.x11.display;
    impl->window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(impl->display, impl->window, &attributes) ||
        !picturePixels(impl->display, attributes))
        return nullptr;
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
    if (!impl->gc) return nullptr;
    return std::unique_ptr<X11Window>(new X11Window(std::move(impl)));
}

void X11Window::put(const std::uint32_t* pixels, int width, int height, int pitch,
                    const std::vector<SDL_Rect>& areas) {
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    image.byte_order = ImageByteOrder(impl_->display);
    image.bitmap_unit = 32;
    image.bitmap_bit_order = MSBFirst;
    image.bitmap_pad = 32;
    image.depth = impl_->depth;
    image.bytes_per_line = pitch * 4;
    image.bits_per_pixel = 32;
    image.red_mask = impl_->visual->red_mask;
    image.green_mask = impl_->visual->green_mask;
    image.blue_mask = impl_->visual->blue_mask;
    if (!XInitImage(&image)) return;
    for (const SDL_Rect& area : areas) {
        const int left = std::max(area.x, 0);
        const int top = std::max(area.y, 0);
        const int right = std::min(area.x + area.w, width);
        const int bottom = std::min(area.y + area.h, height);
        if (right <= left || bottom <= top) continue;
        XPutImage(impl_->display, impl_->window, impl_->gc, &image, left, top, left, top,
                  unsigned(right - left), unsigned(bottom - top));
    }
    XFlush(impl_->display);
}

bool X11Window::waitForInput(int timeoutMs) {
    if (XEventsQueued(impl_->display, QueuedAlready) > 0) return true;
    pollfd connection{ConnectionNumber(impl_->display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) != 0;
}

} // namespace zarvok
