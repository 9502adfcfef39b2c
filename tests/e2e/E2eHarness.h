#pragma once
// What the end-to-end tests drive the real game with: a private X server, the game's process,
// an X client that finds windows and reads their pixels, and xdotool for input.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Calls condition every few milliseconds until it holds or the timeout passes.
bool pollUntil(const std::function<bool()>& condition, Clock::duration timeout);

// A child process with its own working directory, environment additions and output files.
class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> argv;
        std::filesystem::path workingDirectory = ".";
        std::map<std::string, std::string> setEnv;
        std::vector<std::string> unsetEnv;
        std::filesystem::path stdoutFile = "/dev/null";
        std::filesystem::path stderrFile = "/dev/null";
        int keepOpenFd = -1; // a descriptor the child inherits (for Xvfb's -displayfd)
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return pid_; }
    bool running();
    void signal(int signalNumber);
    // The exit status once the process ended within the timeout; -signal when a signal ended it.
    std::optional<int> waitExit(Clock::duration timeout);

  private:
    int pid_ = -1;
    std::optional<int> status_;
};

// Xvfb on a display number it picks itself, by default with a screen large enough for a window at
// twice the game's size (a window's pixels can be read only where it lies on the screen). It
// offers only its built-in fonts, as a desktop without X core fonts does.
class XvfbServer {
  public:
    // A screen of the size in pixels of the depth in bits.
    explicit XvfbServer(int width = 2000, int height = 1200, int depth = 24);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<ChildProcess> process_;
    std::string display_;
};

// Openbox managing a display; it runs until destroyed.
class OpenboxManager {
  public:
    explicit OpenboxManager(const std::string& display);
    ~OpenboxManager();
    OpenboxManager(const OpenboxManager&) = delete;
    OpenboxManager& operator=(const OpenboxManager&) = delete;

  private:
    std::unique_ptr<ChildProcess> process_;
};

// A window's place on the screen.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixels of a window as 0x00RRGGBB, row-major.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // The pixel at (x, y); Outside where the snapshot has none.
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Outside;
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    static constexpr std::uint32_t Outside = 0xFF000000u;
};

constexpr std::uint32_t rgb(int r, int g, int b) {
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// A connection to the test's X server.
class XClient {
  public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    using WindowId = unsigned long;

    // The first window whose name is exactly this, once it is mapped.
    std::optional<WindowId> findWindow(const std::string& name, Clock::duration timeout);
    std::string windowName(WindowId window);
    bool isMapped(WindowId window);
    // The window's _NET_WM_ICON: width, height, then ARGB pixels; empty when it has none.
    std::vector<std::uint32_t> icon(WindowId window);
    // The inner size of a window.
    std::pair<int, int> size(WindowId window);
    Snapshot grab(WindowId window);
    // Moves a window to (x, y) on the screen and gives it a new inner size.
    void moveAndResize(WindowId window, int x, int y, int width, int height);
    // What a window manager sends when the close button is pressed.
    void requestClose(WindowId window);
    // Maps a plain window over the given area, then removes it again, which exposes what lay
    // below.
    void coverAndUncover(int x, int y, int width, int height);
    // A new top-level window that takes the input focus; returns it.
    WindowId focusNewWindow();
    // The window that has the keyboard focus.
    WindowId focusedWindow();
    // The top-level window that holds a window (its frame under a window manager), on screen.
    ScreenArea frameArea(WindowId window);
    // Whether a window manager has announced itself on the screen.
    bool windowManagerRuns();

  private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

// Runs xdotool with these arguments on the display; true when it succeeded.
bool xdotool(const std::string& display, const std::vector<std::string>& arguments);

// A fresh directory under the system's temporary folder, removed with its contents at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// A file's full path as the game under test writes it in its messages: the Linux path, symbolic
// links resolved; under Wine (ZARVOK_GAME_UNDER_WINE) the Windows path on Wine's drive Z:, which
// is the Linux root.
std::string pathAsTheGameWritesIt(const std::filesystem::path& path);

// A picture the game saved (a binary PPM, ZARVOK_SAVE_PICTURE) as pixels; empty when unreadable.
Snapshot readPixmap(const std::filesystem::path& path);

} // namespace e2e
