// The level editor in the real window, in a folder named in letters beyond ASCII: a wall clicked
// into a level, play-tested in the same window, saved and then played by the game; a line of
// walls painted by dragging; leaving with changes not saved; a levels file that cannot be read;
// a new file. The Windows build runs these too, under Wine (tests/e2e/win32).
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

// Last: its macros (None, Bool) break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

std::string editorCaption(const std::string& fileName) {
    return "Zarvok!  level editor - " + fileName;
}
const std::string LevelsFileName = "ZARVOK!.TXT";
const std::string EditorCaption = editorCaption(LevelsFileName);
const std::string GameCaption = "Zarvok!  Vastel ";
constexpr int PictureWidth = 626;
constexpr int PictureHeight = 489;

constexpr std::uint32_t Black = rgb(0, 0, 0);
constexpr std::uint32_t Olive = rgb(128, 128, 0);
constexpr std::uint32_t Red = rgb(255, 0, 0);
constexpr std::uint32_t Lime = rgb(0, 255, 0);

constexpr auto Timeout = 15s;

// A cell of a level's field, from (0, 0) at the top left as the editor counts. The editor and
// the game both draw the field's 40-pixel cells from (10, 10) on.
struct Cell {
    int row;
    int col;
};
constexpr int FieldOrigin = 10;
constexpr int CellSize = 40;

// A box of the picture, right and bottom excluded.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

Box cellBox(Cell cell) {
    const int left = FieldOrigin + cell.col * CellSize;
    const int top = FieldOrigin + cell.row * CellSize;
    return {left, top, left + CellSize, top + CellSize};
}

// Where xdotool moves the pointer to point at the cell's middle in the window: its arguments.
std::vector<std::string> pointAt(XClient::WindowId window, Cell cell) {
    const Box box = cellBox(cell);
    return {"mousemove", "--window", std::to_string(window),
            std::to_string(box.left + CellSize / 2), std::to_string(box.top + CellSize / 2)};
}

// A cell without its outer ring of pixels: where both draw a wall.
Box cellInside(Cell cell) {
    const Box box = cellBox(cell);
    return {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
}

// The editor's "Saved" / "Not saved" line and its message line under the field.
constexpr Box SavedLine{466, 430, 612, 452};
constexpr Box MessageLine{10, 458, 610, 473};

bool allPixelsAre(const Snapshot& shot, Box box, std::uint32_t colour) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (shot.at(x, y) != colour) return false;
    return true;
}

bool anyPixelIs(const Snapshot& shot, Box box, std::uint32_t colour) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (shot.at(x, y) == colour) return true;
    return false;
}

bool cellIsBlack(const Snapshot& shot, Cell cell) {
    return allPixelsAre(shot, cellBox(cell), Black);
}

// The editor draws a wall as an olive square inside the cell's grid line.
bool editorShowsWall(const Snapshot& shot, Cell cell) {
    return allPixelsAre(shot, cellInside(cell), Olive);
}

// The game draws a wall as an olive square inside a black ring.
bool gameShowsWall(const Snapshot& shot, Cell cell) {
    const Box box = cellBox(cell);
    return allPixelsAre(shot, cellInside(cell), Olive) &&
           allPixelsAre(shot, {box.left, box.top, box.right, box.top + 1}, Black) &&
           allPixelsAre(shot, {box.left, box.bottom - 1, box.right, box.bottom}, Black) &&
           allPixelsAre(shot, {box.left, box.top, box.left + 1, box.bottom}, Black) &&
           allPixelsAre(shot, {box.right - 1, box.top, box.right, box.bottom}, Black);
}

using Rows = std::vector<std::string>;

// Level 1: enemies in the top corners, the player at the bottom with column 5 free above it.
const Rows LevelOne = {"30000000003", "00000000000", "00100000100", "00000000000",
                       "00001010000", "00000000000", "00000000000", "01000000010",
                       "00000000000", "00000000000", "00000200000"};
const std::vector<Cell> LevelOneWalls = {{2, 2}, {2, 8}, {4, 4}, {4, 6}, {7, 1}, {7, 9}};
const Cell AboveThePlayer{9, 5};
// The wall the tests click in, two cells above the player: a tank driving up stops below it.
const Cell NewWall{8, 5};
const Rows LevelTwo = {"00000000000", "01000000010", "00000000000", "00000000000",
                       "00000000000", "00000300000", "00000000000", "00000000000",
                       "00000000000", "01000000010", "00000200000"};

// A new file's only level: the player's start alone, as in level 1 above.
const Rows NewFileLevel = {"00000000000", "00000000000", "00000000000", "00000000000",
                           "00000000000", "00000000000", "00000000000", "00000000000",
                           "00000000000", "00000000000", "00000200000"};

Rows withWall(Rows rows, Cell cell) {
    rows[std::size_t(cell.row)][std::size_t(cell.col)] = '1';
    return rows;
}

// Settings that keep the enemies from firing, then two levels.
std::string levelsFile(const Rows& levelOne) {
    std::string text = "Timer interval\n15\nFire threshold\n1.5\nBonus\n100\nEnemy hits\n2\n"
                       "Lives\n3\nReserved\n0\nLevels follow\n";
    int number = 0;
    for (const Rows* rows : {&levelOne, &LevelTwo}) {
        text += "Level " + std::to_string(++number) + "\n";
        for (const std::string& row : *rows) text += row + "\n";
    }
    return text + "End\n";
}

// Counts the windows mapped on a display from the watch's making on.
class MapWatch {
  public:
    explicit MapWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) throw std::runtime_error("cannot connect to X display " + display);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatch() { XCloseDisplay(display_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    int windowsMapped() {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify) ++mapped_;
        }
        return mapped_;
    }

  private:
    Display* display_;
    int mapped_ = 0;
};

// Another program on the display with the CLIPBOARD selection: it reads what the editor copied,
// and owns a text it serves to the editor's paste, as a chat program would.
class ClipboardPeer {
  public:
    explicit ClipboardPeer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) throw std::runtime_error("cannot connect to X display " + display);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        property_ = XInternAtom(display_, "ZARVOK_TEST_PASTE", False);
    }
    ~ClipboardPeer() { XCloseDisplay(display_); }
    ClipboardPeer(const ClipboardPeer&) = delete;
    ClipboardPeer& operator=(const ClipboardPeer&) = delete;

    // The selection's text as UTF-8, or empty when its owner gives none within the timeout.
    std::string read(Clock::duration timeout) {
        XConvertSelection(display_, clipboard_, utf8_, property_, window_, CurrentTime);
        XFlush(display_);
        std::string text;
        pollUntil(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) {
                    if (event.xselection.property == 0) return true;
                    text = property();
                    return true;
                }
                return false;
            },
            timeout);
        return text;
    }

    void own(const std::string& text) {
        owned_ = text;
        XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
        XFlush(display_);
    }

    // Answers the requests for the selection that have arrived.
    void serve() {
        XEvent event;
        while (XCheckTypedEvent(display_, SelectionRequest, &event)) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            reply.property = request.property;
            if (request.target == targets_) {
                const Atom offered[] = {targets_, utf8_};
                XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                                2);
            } else {
                XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(owned_.data()),
                                int(owned_.size()));
            }
            XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        }
        XFlush(display_);
    }

  private:
    std::string property() {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, window_, property_, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &items, &after, &data);
        std::string text = data ? std::string(reinterpret_cast<const char*>(data), items) : "";
        if (data) XFree(data);
        return text;
    }

    Display* display_;
    Window window_ = 0;
    Atom clipboard_ = 0;
    Atom utf8_ = 0;
    Atom targets_ = 0;
    Atom property_ = 0;
    std::string owned_;
};

class EditorWindowTest : public ::testing::Test {
  protected:
    // The game's pictures and sounds in a folder named in letters beyond ASCII, where the
    // program runs, with the test's levels file.
    void SetUp() override {
        std::filesystem::create_directory(gameDir());
        for (const auto& entry : std::filesystem::directory_iterator(ZARVOK_GAME_DIR)) {
            const std::filesystem::path& file = entry.path();
            if (entry.is_regular_file() && file.stem() != "zarvok" &&
                file.filename() != LevelsFileName)
                std::filesystem::copy_file(file, gameDir() / file.filename());
        }
        std::ofstream(levelsPath(), std::ios::binary) << levelsFile(LevelOne);
        xvfb_ = std::make_unique<XvfbServer>();
        x_ = std::make_unique<XClient>(xvfb_->display());
    }

    std::filesystem::path gameDir() const { return dir_.path() / u8"Spiele Jörg"; }
    std::filesystem::path levelsPath() const { return gameDir() / LevelsFileName; }
    std::filesystem::path backupPath() const { return gameDir() / (LevelsFileName + ".bak"); }

    // Runs the program in the game's folder with these arguments; its errors go to NAME.err in
    // the test's folder. File names are UTF-8, as on a desktop (Wine reads that from the locale).
    std::unique_ptr<ChildProcess> run(const std::vector<std::string>& arguments,
                                      const std::string& name) {
        ChildProcess::Options options;
        options.argv = {ZARVOK_BINARY};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingDirectory = gameDir();
        options.setEnv = {
            {"DISPLAY", xvfb_->display()}, {"SDL_AUDIODRIVER", "dummy"}, {"LC_ALL", "C.UTF-8"}};
        options.stderrFile = dir_.path() / (name + ".err");
        return std::make_unique<ChildProcess>(options);
    }

    std::unique_ptr<ChildProcess> startEditor(const std::string& fileName = LevelsFileName) {
        return run({"--edit", fileName}, "edit");
    }

    // What the program wrote to NAME.err, without the CRs of Windows line ends.
    std::string errors(const std::string& name) const {
        std::string text = readFile(dir_.path() / (name + ".err"));
        std::erase(text, '\r');
        return text;
    }

    XClient::WindowId waitForWindow(const std::string& caption, const std::string& name) {
        const auto window = x_->findWindow(caption, Timeout);
        if (!window) {
            ADD_FAILURE() << "no window named \"" << caption << "\"; stderr:\n" << errors(name);
            throw std::runtime_error("no window named " + caption);
        }
        return *window;
    }

    // Whether the window comes to show, within the timeout, a whole picture of which this holds.
    bool comesToShow(XClient::WindowId window, const std::function<bool(const Snapshot&)>& holds,
                     Clock::duration timeout = Timeout) {
        return pollUntil(
            [&] {
                const Snapshot shot = x_->grab(window);
                return shot.width == PictureWidth && shot.height == PictureHeight && holds(shot);
            },
            timeout);
    }

    bool captionBecomes(XClient::WindowId window, const std::string& caption) {
        return pollUntil([&] { return x_->windowName(window) == caption; }, Timeout);
    }

    // The editor's window showing level 1 of the file, the new wall's cell still empty.
    XClient::WindowId waitForEditorOnLevelOne() {
        const XClient::WindowId window = waitForWindow(EditorCaption, "edit");
        EXPECT_TRUE(comesToShow(
            window,
            [](const Snapshot& shot) {
                return std::ranges::all_of(
                           LevelOneWalls, [&](Cell wall) { return editorShowsWall(shot, wall); }) &&
                       allPixelsAre(shot, cellInside(NewWall), Black);
            }))
            << "the editor does not show level 1; stderr:\n"
            << errors("edit");
        return window;
    }

    // Clicks the new wall's cell with the left button, the tool being the wall, and waits until
    // the editor shows the wall and that the file is not saved.
    void clickInTheNewWall(XClient::WindowId window) {
        std::vector<std::string> click = pointAt(window, NewWall);
        click.insert(click.end(), {"click", "1"});
        ASSERT_TRUE(xdotool(xvfb_->display(), click));
        ASSERT_TRUE(comesToShow(window,
                                [](const Snapshot& shot) {
                                    return editorShowsWall(shot, NewWall) &&
                                           anyPixelIs(shot, SavedLine, Red);
                                }))
            << "no wall where the click was; stderr:\n"
            << errors("edit");
    }

    void focus(XClient::WindowId window) {
        ASSERT_TRUE(xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window)}));
    }

    void press(const std::string& key) { ASSERT_TRUE(xdotool(xvfb_->display(), {"key", key})); }

    // Drives the player's tank up in the game until it stands in the cell. The play-test presses
    // Enter by itself once the game's opening is over; arrows sent before that start no drive, so
    // they are sent again until the tank shows up there.
    bool driveUpInto(XClient::WindowId window, Cell cell) {
        const auto deadline = Clock::now() + Timeout;
        while (Clock::now() < deadline) {
            // The first arrow key turns and arms the tank, the second sends it on.
            if (!xdotool(xvfb_->display(), {"key", "Up", "Up"})) return false;
            if (comesToShow(
                    window, [&](const Snapshot& shot) { return !cellIsBlack(shot, cell); }, 1s))
                return true;
        }
        return false;
    }

    TempDir dir_;
    std::unique_ptr<XvfbServer> xvfb_;
    std::unique_ptr<XClient> x_;
};

bool showsLevelOneWithTheNewWall(const Snapshot& shot) {
    return gameShowsWall(shot, NewWall) &&
           std::ranges::all_of(LevelOneWalls, [&](Cell wall) { return gameShowsWall(shot, wall); });
}

TEST_F(EditorWindowTest, AClickedWallIsPlayTestedInTheSameWindowSavedAndPlayedByTheGame) {
    const std::string original = readFile(levelsPath());
    const std::unique_ptr<ChildProcess> editor = startEditor();
    const XClient::WindowId window = waitForEditorOnLevelOne();
    ASSERT_NO_FATAL_FAILURE(clickInTheNewWall(window));

    // F5 plays the level from memory in the same window; Esc stops that game and the editor
    // comes back with a word on the play-test.
    focus(window);
    press("F5");
    ASSERT_TRUE(captionBecomes(window, GameCaption)) << "stderr:\n" << errors("edit");
    ASSERT_TRUE(comesToShow(window, showsLevelOneWithTheNewWall))
        << "the play-test does not show the edited level; stderr:\n"
        << errors("edit");
    ASSERT_TRUE(driveUpInto(window, AboveThePlayer)) << "no game runs in the play-test; stderr:\n"
                                                     << errors("edit");
    press("Escape");
    ASSERT_TRUE(captionBecomes(window, EditorCaption)) << "stderr:\n" << errors("edit");
    EXPECT_TRUE(comesToShow(window, [](const Snapshot& shot) {
        return editorShowsWall(shot, NewWall) && anyPixelIs(shot, MessageLine, Lime);
    })) << "the editor does not show the level and a word on the play-test";

    // Ctrl+S writes the file whole and keeps the old one beside it.
    press("ctrl+s");
    const std::string edited = levelsFile(withWall(LevelOne, NewWall));
    EXPECT_TRUE(pollUntil(
        [&] { return readFile(levelsPath()) == edited && readFile(backupPath()) == original; },
        Timeout))
        << "the file reads:\n"
        << readFile(levelsPath()) << "the backup reads:\n"
        << readFile(backupPath());
    EXPECT_TRUE(comesToShow(window, [](const Snapshot& shot) {
        return anyPixelIs(shot, SavedLine, Lime) && !anyPixelIs(shot, SavedLine, Red);
    })) << "the editor does not say it saved";
    press("Escape");
    EXPECT_EQ(editor->waitExit(Timeout), 0) << errors("edit");

    // The game plays the saved file.
    const std::unique_ptr<ChildProcess> game = run({}, "game");
    EXPECT_TRUE(comesToShow(waitForWindow(GameCaption, "game"), showsLevelOneWithTheNewWall))
        << "the game does not show the saved level; stderr:\n"
        << errors("game");
}

// The left button held down across a row lays a wall in every cell it crosses, however few of
// the pointer's moves the window reports: here it jumps over cells. Ctrl+S saves the line.
TEST_F(EditorWindowTest, ALeftDragLaysAWallInEveryCellItCrossesAndIsSaved) {
    const int row = 3; // empty in level 1
    const Cell first{row, 1};
    const Cell jumpedTo{row, 4};
    const Cell last{row, 8};
    Rows stroked = LevelOne;
    for (int col = first.col; col <= last.col; ++col) stroked = withWall(stroked, {row, col});
    const std::unique_ptr<ChildProcess> editor = startEditor();
    const XClient::WindowId window = waitForEditorOnLevelOne();

    std::vector<std::string> drag = pointAt(window, first);
    drag.insert(drag.end(), {"mousedown", "1"});
    for (const Cell cell : {jumpedTo, last}) {
        const std::vector<std::string> move = pointAt(window, cell);
        drag.insert(drag.end(), move.begin(), move.end());
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_TRUE(xdotool(xvfb_->display(), drag));
    EXPECT_TRUE(comesToShow(window,
                            [&](const Snapshot& shot) {
                                for (int col = first.col; col <= last.col; ++col)
                                    if (!editorShowsWall(shot, {row, col})) return false;
                                return true;
                            }))
        << "the window does not show the stroke; stderr:\n"
        << errors("edit");

    focus(window);
    press("ctrl+s");
    EXPECT_TRUE(pollUntil([&] { return readFile(levelsPath()) == levelsFile(stroked); }, Timeout))
        << "the file reads:\n"
        << readFile(levelsPath());
    press("Escape");
    EXPECT_EQ(editor->waitExit(Timeout), 0) << errors("edit");
}

// Leaving with changes not saved, by Esc or by the window's close button: the first time the
// editor asks on its message line and stays; the second time it leaves without saving.
enum class WayOut { Esc, CloseButton };

class LeavingUnsavedTest : public EditorWindowTest, public ::testing::WithParamInterface<WayOut> {
  protected:
    void askToLeave(XClient::WindowId window) {
        if (GetParam() == WayOut::Esc)
            press("Escape");
        else
            x_->requestClose(window);
    }
};

TEST_P(LeavingUnsavedTest, AsksFirstAndTheSecondTimeLeavesWithoutSaving) {
    const std::string original = readFile(levelsPath());
    const std::unique_ptr<ChildProcess> editor = startEditor();
    const XClient::WindowId window = waitForEditorOnLevelOne();
    ASSERT_NO_FATAL_FAILURE(clickInTheNewWall(window)); // which also empties the message line
    focus(window);
    askToLeave(window);
    ASSERT_TRUE(comesToShow(
        window, [](const Snapshot& shot) { return anyPixelIs(shot, MessageLine, Lime); }))
        << "no question on the message line; stderr:\n"
        << errors("edit");
    EXPECT_FALSE(pollUntil([&] { return !editor->running() || !x_->isMapped(window); }, 1s))
        << "the first time left";
    askToLeave(window);
    EXPECT_EQ(editor->waitExit(Timeout), 0) << errors("edit");
    EXPECT_EQ(readFile(levelsPath()), original);
    EXPECT_FALSE(std::filesystem::exists(backupPath()));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingUnsavedTest,
                         ::testing::Values(WayOut::Esc, WayOut::CloseButton),
                         [](const ::testing::TestParamInfo<WayOut>& way) {
                             return way.param == WayOut::Esc ? "Esc" : "CloseButton";
                         });

TEST_F(EditorWindowTest, ALevelsFileThatCannotBeReadIsSaidOnStderrWithStatus2AndNoWindow) {
    std::filesystem::remove(levelsPath());
    std::filesystem::create_directory(levelsPath());
    MapWatch watch(xvfb_->display());
    const std::unique_ptr<ChildProcess> editor = startEditor();
    EXPECT_EQ(editor->waitExit(Timeout), 2);
    EXPECT_EQ(errors("edit"),
              "zarvok: " + pathAsTheGameWritesIt(levelsPath()) + ": File access denied\n");
    EXPECT_EQ(watch.windowsMapped(), 0);
}

// A file not there yet, named in letters beyond ASCII: the editor opens on a new level, and
// Ctrl+S creates the file with the wall clicked in, with no backup since there was no old file.
TEST_F(EditorWindowTest, ANewFileNamedBeyondAsciiIsCreatedWithTheClickedWallOnSave) {
    const std::string fileName = "Игры.txt";
    const std::unique_ptr<ChildProcess> editor = startEditor(fileName);
    const XClient::WindowId window = waitForWindow(editorCaption(fileName), "edit");
    ASSERT_TRUE(comesToShow(
        window,
        [](const Snapshot& shot) { return allPixelsAre(shot, cellInside(NewWall), Black); }))
        << "the editor shows no empty level; stderr:\n"
        << errors("edit");
    ASSERT_NO_FATAL_FAILURE(clickInTheNewWall(window));
    focus(window);
    press("ctrl+s");
    std::string level = "Level 1\n";
    for (const std::string& row : withWall(NewFileLevel, NewWall)) level += row + "\n";
    const std::filesystem::path saved = gameDir() / fileName;
    EXPECT_TRUE(
        pollUntil([&] { return readFile(saved).find(level) != std::string::npos; }, Timeout))
        << "the file reads:\n"
        << readFile(saved) << "stderr:\n"
        << errors("edit");
    EXPECT_FALSE(std::filesystem::exists(gameDir() / (fileName + ".bak")));
    press("Escape");
    EXPECT_EQ(editor->waitExit(Timeout), 0) << errors("edit");
}

// What --share prints for a level of the folder's levels file.
std::string sharedCode(const std::filesystem::path& folder, const std::string& level) {
    ChildProcess::Options share;
    share.argv = {ZARVOK_BINARY, "--share", LevelsFileName, level};
    share.workingDirectory = folder;
    share.stdoutFile = folder / "code.txt";
    ChildProcess sharing(share);
    if (sharing.waitExit(Timeout) != 0) return {};
    std::string code = readFile(folder / "code.txt");
    std::erase(code, '\r');
    std::erase(code, '\n');
    return code;
}

// Ctrl+C puts the level's code on the display's clipboard, where another program reads the code
// --share prints; Ctrl+V takes another program's code and the editor shows the level pasted after
// the file's two, its walls where the code puts them.
TEST_F(EditorWindowTest, CtrlCCopiesTheLevelsCodeAndCtrlVPastesAnotherProgramsCode) {
#ifdef ZARVOK_GAME_UNDER_WINE
    // Wine hands its clipboard to the X server of its desktop, which the Wine suite keeps apart
    // from each test's; the Windows clipboard is tested in the unit tests under Wine.
    GTEST_SKIP() << "Wine's clipboard lives on its desktop's X server";
#endif
    const std::string levelOneCode = sharedCode(gameDir(), "1");
    const std::string levelTwoCode = sharedCode(gameDir(), "2");
    ASSERT_TRUE(levelOneCode.starts_with("ZL1")) << levelOneCode;
    const std::unique_ptr<ChildProcess> editor = startEditor();
    const XClient::WindowId window = waitForEditorOnLevelOne();
    focus(window);
    ClipboardPeer peer(xvfb_->display());
    press("ctrl+c");
    std::string copied;
    EXPECT_TRUE(pollUntil(
        [&] {
            copied = peer.read(1s);
            return copied == levelOneCode;
        },
        Timeout))
        << "the clipboard holds \"" << copied << "\"; stderr:\n"
        << errors("edit");

    peer.own("  " + levelTwoCode + "\n");
    press("ctrl+v");
    const std::vector<Cell> levelTwoWalls = {{1, 1}, {1, 9}, {9, 1}, {9, 9}};
    EXPECT_TRUE(pollUntil(
        [&] {
            peer.serve();
            const Snapshot shot = x_->grab(window);
            return shot.width == PictureWidth &&
                   std::ranges::all_of(levelTwoWalls,
                                       [&](Cell wall) { return editorShowsWall(shot, wall); }) &&
                   allPixelsAre(shot, cellInside({2, 2}), Black);
        },
        Timeout))
        << "the editor shows no level pasted; stderr:\n"
        << errors("edit");
    press("Escape");
    press("Escape");
    EXPECT_EQ(editor->waitExit(Timeout), 0) << errors("edit");
}

} // namespace
} // namespace e2e
