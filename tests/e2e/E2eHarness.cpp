/*
 * Runs programs as forked children on a private X display and watches them from outside through
 * Xlib. XvfbServer learns its display name through a pipe; that name then goes to the window
 * manager, the X client and xdotool, so the server must be made first and outlive them. Waiting
 * for windows and exits goes through pollUntil, which repeats a cheap test until a deadline. A
 * window may vanish between two requests, so X errors are swallowed and the queries answer with
 * empty results, which a polling caller simply tries again. Window grabs and saved pictures both
 * end up as Snapshots.
 */
#include "E2eHarness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

constexpr auto PollStep = 20ms;

// Call it straight after the failing call, since later library calls may overwrite errno.
[[noreturn]] void failSystemCall(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The result borrows the strings' buffers, so they must stay alive and unchanged until exec; the
// closing null is what ends the list for execvp.
std::vector<char*> cStrings(const std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

// In the forked child: working directory, output files, environment; then the program.
[[noreturn]] void execChild(const ChildProcess::Options& options, std::vector<char*>& argv) {
    // Should the test process die, its X server and game go with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // _exit skips the exit handlers and buffered output copied from the test process. The parent
    // sees 126 for a failed setup and 127 for a failed exec.
    if (chdir(options.workingDirectory.c_str()) != 0) _exit(126);
    // Opened after chdir, so relative output paths are resolved in the child's working directory.
    const int out = open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Clears the close-on-exec flag that XvfbServer's pipe carries; otherwise exec would close the
    // descriptor and the program could not write to it.
    if (options.keepOpenFd >= 0) fcntl(options.keepOpenFd, F_SETFD, 0);
    // Additions come before removals, so a name in both lists ends up unset.
    for (const auto& [name, value] : options.setEnv) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unsetEnv) unsetenv(name.c_str());
    execvp(argv[0], argv.data());
    _exit(127);
}

// X errors about windows that vanished while we looked at them are expected; ignore them.
int ignoreXErrors(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process on such an error; with this one the failing call
    // just reports failure to its caller.
    return 0;
}

// The shift that brings a colour mask's channel down to bit 0: 0xFF0000 gives 16, 0x00FF00 gives
// 8. A zero mask gives 0, as the loop needs its own test for zero to end.
int lowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

bool pollUntil(const std::function<bool()>& condition, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Tested before the deadline, so a timeout of zero still looks once, which running()
        // relies on; a sleep that crosses the deadline is also followed by one last look.
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(PollStep);
    }
}

ChildProcess::ChildProcess(const Options& options) {
    std::vector<char*> argv = cStrings(options.argv);
    pid_ = fork();
    if (pid_ < 0) failSystemCall("fork");
    // execChild does not return, so only the parent leaves the constructor. A program that cannot
    // be started raises nothing here; it shows up later as exit status 126 or 127.
    if (pid_ == 0) execChild(options, argv);
}

ChildProcess::~ChildProcess() {
    if (running()) {
        signal(SIGKILL);
        // Collects the killed child, so that no zombie stays behind.
        waitExit(10s);
    }
}

bool ChildProcess::running() {
    // Also collects a child that has just ended, storing its status for later calls.
    return !waitExit(0s).has_value();
}

void ChildProcess::signal(int signalNumber) {
    // Once the status is known the pid has been given back and may belong to another process, so
    // nothing is sent.
    if (!status_) kill(pid_, signalNumber);
}

std::optional<int> ChildProcess::waitExit(Clock::duration timeout) {
    pollUntil(
        [this] {
            // A child can be collected only once, so later calls must answer from the stored
            // status.
            if (status_) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
            // An exit with 3 is stored as 3, a death by SIGKILL (9) as -9.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        },
        timeout);
    return status_;
}

XvfbServer::XvfbServer(int width, int height, int depth) {
    int fds[2];
    // Close-on-exec keeps both ends from passing to started programs; keepOpenFd lifts it for the
    // write end in Xvfb alone.
    if (pipe2(fds, O_CLOEXEC) != 0) failSystemCall("pipe");
    ChildProcess::Options options;
    // -noreset: the server must not reset (and refuse connections) when its last client leaves.
    // -fp built-ins: no core fonts beyond the server's own two.
    options.argv = {"Xvfb",
                    "-displayfd",
                    std::to_string(fds[1]),
                    "-screen",
                    "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x" +
                        std::to_string(depth),
                    "-fp",
                    "built-ins",
                    "-nolisten",
                    "tcp",
                    "-noreset"};
    options.keepOpenFd = fds[1];
    process_ = std::make_unique<ChildProcess>(options);
    // With the parent's copy closed, the read below meets end of file if Xvfb dies, instead of
    // waiting out the deadline.
    close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    const auto deadline = Clock::now() + 20s;
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd ready{fds[0], POLLIN, 0};
        // Short waits let the loop check its deadline; a timeout and an interrupted poll both just
        // go round again.
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, std::size_t(got));
    }
    close(fds[0]);
    // The number may arrive in pieces, so only the newline proves it whole. On a throw, process_
    // is already built and its destructor kills the server.
    if (number.find('\n') == std::string::npos) {
        throw std::runtime_error("Xvfb did not start (is it installed?)");
    }
    // "99\n" becomes ":99".
    display_ = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer() {
    // SIGTERM lets the server remove its lock file and socket; SIGKILL follows after five seconds,
    // and ChildProcess's destructor collects the process.
    process_->signal(SIGTERM);
    if (!process_->waitExit(5s)) process_->signal(SIGKILL);
}

OpenboxManager::OpenboxManager(const std::string& display) {
    ChildProcess::Options options;
    options.argv = {"openbox", "--sm-disable"};
    options.setEnv["DISPLAY"] = display;
    process_ = std::make_unique<ChildProcess>(options);
    XClient x(display);
    if (!pollUntil([&] { return x.windowManagerRuns(); }, 20s)) {
        throw std::runtime_error("Openbox did not start (is it installed?)");
    }
    // Openbox announces itself before it maps windows; a window mapped meanwhile may never
    // show, and SDL then waits for it for ever. A plain window shown and removed again waits
    // until Openbox maps windows.
    x.coverAndUncover(0, 0, 1, 1);
}

OpenboxManager::~OpenboxManager() {
    process_->signal(SIGTERM);
    if (!process_->waitExit(5s)) process_->signal(SIGKILL);
}

// Defined here so that the header needs no Xlib, whose macros clash with other headers.
struct XClient::Connection {
    Display* display = nullptr;
    Window root = 0;
    std::vector<Window> allWindows() const {
        std::vector<Window> found{root};
        // Walks the tree breadth first while the list grows. The index stays valid when insert
        // moves the storage, where an iterator would not. Going below the root's children matters
        // because a window manager puts windows inside its frames.
        for (std::size_t i = 0; i < found.size(); ++i) {
            Window rootReturn = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            // The window vanished since it was listed; the walk goes on without it.
            if (!XQueryTree(display, found[i], &rootReturn, &parent, &children, &count)) continue;
            found.insert(found.end(), children, children + count);
            if (children) XFree(children);
        }
        return found;
    }
};

XClient::XClient(const std::string& display) : x_(std::make_unique<Connection>()) {
    // The handler holds for the whole process, not just this connection.
    XSetErrorHandler(ignoreXErrors);
    x_->display = XOpenDisplay(display.c_str());
    if (!x_->display) throw std::runtime_error("cannot connect to X display " + display);
    x_->root = DefaultRootWindow(x_->display);
}

XClient::~XClient() {
    XCloseDisplay(x_->display);
}

std::optional<XClient::WindowId> XClient::findWindow(const std::string& name,
                                                     Clock::duration timeout) {
    std::optional<WindowId> found;
    pollUntil(
        [&] {
            // The tree is read anew on each try, so windows created during the wait are found too.
            for (Window window : x_->allWindows()) {
                if (windowName(window) == name && isMapped(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// The name that window managers show: _NET_WM_NAME in UTF-8, else WM_NAME.
std::string XClient::windowName(WindowId window) {
    Display* d = x_->display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // The length 1024 counts 32-bit units, so up to 4096 bytes of the name are read.
    if (XGetWindowProperty(d, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        std::string result(reinterpret_cast<const char*>(data), count);
        XFree(data);
        // A missing property or one of another type fails this test and falls through to WM_NAME.
        if (type == utf8) return result;
    }
    XTextProperty text{};
    if (!XGetWMName(d, window, &text) || !text.value) return {};
    std::string result(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
    return result;
}

std::vector<std::uint32_t> XClient::icon(WindowId window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom netWmIcon = XInternAtom(x_->display, "_NET_WM_ICON", False);
    std::vector<std::uint32_t> values;
    if (XGetWindowProperty(x_->display, window, netWmIcon, 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) != Success ||
        !data) {
        return values;
    }
    // Xlib hands 32-bit properties over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    if (format == 32) {
        // Where long has 64 bits, each item fills 8 bytes with its value in the low 32, so the
        // items are narrowed one by one, not copied as a block.
        for (unsigned long i = 0; i < count; ++i) values.push_back(std::uint32_t(items[i]));
    }
    XFree(data);
    return values;
}

bool XClient::isMapped(WindowId window) {
    XWindowAttributes attributes{};
    // IsViewable also requires the ancestors to be mapped, so a window in a hidden frame does not
    // count.
    return XGetWindowAttributes(x_->display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::pair<int, int> XClient::size(WindowId window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_->display, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

Snapshot XClient::grab(WindowId window) {
    Snapshot shot;
    const auto [width, height] = size(window);
    if (width <= 0 || height <= 0) return shot;
    XImage* image =
        XGetImage(x_->display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // The server refuses a window that is not viewable or lies partly off the screen, or that
    // shrank since size() asked. The empty snapshot has width 0, so a caller can poll until a grab
    // works.
    if (!image) return shot;
    const int redShift = lowestBit(image->red_mask);
    const int greenShift = lowestBit(image->green_mask);
    const int blueShift = lowestBit(image->blue_mask);
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Channels are shifted but not scaled: with 8-bit masks 0x808000 gives (128, 128, 0),
            // whereas a 5-bit channel would reach only 31.
            shot.pixels[std::size_t(y) * width + x] =
                rgb(int((pixel & image->red_mask) >> redShift),
                    int((pixel & image->green_mask) >> greenShift),
                    int((pixel & image->blue_mask) >> blueShift));
        }
    }
    XDestroyImage(image);
    return shot;
}

void XClient::moveAndResize(WindowId window, int x, int y, int width, int height) {
    XMoveResizeWindow(x_->display, window, x, y, unsigned(width), unsigned(height));
    // Waits until the server has handled the request; a window manager may still apply it later,
    // so poll size() for the result.
    XSync(x_->display, False);
}

void XClient::requestClose(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window.
    XSendEvent(x_->display, window, False, NoEventMask, &event);
    XSync(x_->display, False);
}

void XClient::coverAndUncover(int x, int y, int width, int height) {
    Display* d = x_->display;
    const Window cover =
        XCreateSimpleWindow(d, x_->root, x, y, unsigned(width), unsigned(height), 0,
                            BlackPixel(d, DefaultScreen(d)), WhitePixel(d, DefaultScreen(d)));
    XMapRaised(d, cover);
    XSync(d, False);
    // Mapping may pass through a window manager and take a while; a cover destroyed before it
    // showed would expose nothing.
    pollUntil([&] { return isMapped(cover); }, 5s);
    XDestroyWindow(d, cover);
    XSync(d, False);
}

XClient::WindowId XClient::focusNewWindow() {
    Display* d = x_->display;
    const Window other =
        XCreateSimpleWindow(d, x_->root, 0, 0, 100, 100, 0, BlackPixel(d, DefaultScreen(d)),
                            WhitePixel(d, DefaultScreen(d)));
    XMapRaised(d, other);
    XSync(d, False);
    // The server refuses the focus to a window that is not viewable, hence the wait. The window is
    // not destroyed here; it goes when this connection closes.
    pollUntil([&] { return isMapped(other); }, 5s);
    XSetInputFocus(d, other, RevertToParent, CurrentTime);
    XSync(d, False);
    return other;
}

XClient::WindowId XClient::focusedWindow() {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(x_->display, &focus, &revertTo);
    // May be None (0) or PointerRoot (1), which are not windows.
    return focus;
}

ScreenArea XClient::frameArea(WindowId window) {
    Display* d = x_->display;
    Window topLevel = window;
    // Climbs until the parent is the root; a parent of 0 means that the window given was the root
    // itself.
    while (true) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, topLevel, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == 0 || parent == x_->root) break;
        topLevel = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, topLevel, &attributes)) return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    // Coordinates start inside the border, so stepping back by its width gives the outer corner. A
    // window 100 wide with a border of 2 yields a width of 104.
    XTranslateCoordinates(d, topLevel, x_->root, -attributes.border_width, -attributes.border_width,
                          &x, &y, &child);
    return {x, y, attributes.width + 2 * attributes.border_width,
            attributes.height + 2 * attributes.border_width};
}

bool XClient::windowManagerRuns() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(x_->display, "_NET_SUPPORTING_WM_CHECK", False);
    // Checks only that the root carries the property, not that the window it names still exists.
    const bool found = XGetWindowProperty(x_->display, x_->root, check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &remaining, &data) == Success &&
                       data && count == 1;
    if (data) XFree(data);
    return found;
}

bool xdotool(const std::string& display, const std::vector<std::string>& arguments) {
    ChildProcess::Options options;
    options.argv = {"xdotool"};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.setEnv["DISPLAY"] = display;
    ChildProcess process(options);
    // An empty optional does not equal 0, so a timeout counts as failure, like a non-zero status
    // or a missing xdotool; the destructor then kills a process still running.
    return process.waitExit(10s) == 0;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvok-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, which afterwards holds the
    // real name.
    if (!mkdtemp(pattern.data())) failSystemCall("mkdtemp");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string pathAsTheGameWritesIt(const std::filesystem::path& path) {
    // The weak form accepts a path whose last parts do not exist yet.
    std::string written = std::filesystem::weakly_canonical(path).string();
#ifdef ZARVOK_GAME_UNDER_WINE
    // /tmp/a becomes Z:\tmp\a.
    std::ranges::replace(written, '/', '\\');
    written.insert(0, "Z:");
#endif
    return written;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened reads as an empty string, so callers can poll for one not
    // written yet.
    content << file.rdbuf();
    return content.str();
}

Snapshot readPixmap(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    Snapshot picture;
    int maximum = 0;
    file >> magic >> picture.width >> picture.height >> maximum;
    // Exactly one whitespace byte separates header and pixels; skipping more could swallow pixel
    // bytes that look like spaces.
    file.get();
    if (magic != "P6" || maximum != 255) return {};
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (std::uint32_t& pixel : picture.pixels) {
        unsigned char rgb[3] = {};
        file.read(reinterpret_cast<char*>(rgb), 3);
        // The bytes 255, 128, 0 become 0xFF8000, the layout grab() uses.
        pixel = (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    }
    // A file that ends early has put the stream in a failed state, so a partial picture is dropped
    // whole.
    return file ? picture : Snapshot{};
}

} // namespace e2e
