// The template's stubs. Each says what the real code must do and which tests prove it; the
// golden replays (tests/replays/, played by tests/unit/app/GoldenReplaysTest.cpp) prove the text
// and pictures together, and the end-to-end suite (tests/e2e/) the window.
#include "backends/template/TemplateBackend.h"

#include "core/files/FileError.h"

#include <chrono>

namespace zarvok {

// Must render one line in the game's sans-serif font at pointSize (96 pixels per inch), regular
// or bold: width by the font's line height, coverage 0 to 255. The panel's texts and their
// places are checked pixel by pixel by tests/unit/app/GoldenReplaysTest.cpp; the error box's
// wrapping by tests/unit/common/ErrorBoxTest.cpp.
TextMask TemplateTextRenderer::render(std::string_view /*text*/, int /*pointSize*/, bool /*bold*/) {
    return {};
}

// Must decode a .bmp file (backends/common/BitmapFile.h says what is wrong with one) to 0x00RRGGBB
// pixels, and throw EFileError naming the file when it cannot: tests/unit/game/BadFilesTest.cpp
// (missing, empty, cut short), tests/unit/common/MediaFileChecksTest.cpp, the golden replays.
Picture TemplatePictureLoader::load(const std::string& path) {
    throw EFileError("Cannot load the picture " + path + ": this platform has no pictures yet",
                     path);
}

// Must load a .wav file (backends/common/WaveFile.h reads and checks one) and throw EFileError
// naming the file when it cannot: tests/unit/game/BadFilesTest.cpp. A platform without an audio
// device loads silent sounds and says so once: the e2e test
// GameWindowTest.WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysSilently.
std::unique_ptr<Sound> TemplateSoundDevice::load(const std::string& /*path*/) {
    return std::make_unique<Sound>();
}

// Must start the sound from its beginning, cutting off any that plays, and return at once
// (tests/backends/sdl/SdlSoundTest.cpp shows the rules on the desktop).
void TemplateSoundDevice::play(Sound& /*sound*/) {}

// Must stop whatever plays.
void TemplateSoundDevice::stop() {}

// May keep the output open while a game runs, so that a sound starts at once.
void TemplateSoundDevice::stayAwake(bool /*inPlay*/) {}

// Must open the window hidden, with the form's caption, and its client area the form's size at
// openingScale, placed by placeWindow (backends/common/WindowPlacement.h):
// tests/unit/common/WindowPlacementTest.cpp, the e2e test
// GameWindowTest.TheWindowHasTheCaptionTheClientAreaOf626By489AndTheTankIcon.
void TemplateWindow::openWindow(const TForm& /*form*/) {}

// Must show the window (FormCreate has run).
void TemplateWindow::showWindow() {}

// Must set the window's title: tests/unit/core/FormLoopTest.cpp (TheWindowFollowsTheCaption).
void TemplateWindow::setCaption(const std::string& /*caption*/) {}

// A steady clock in microseconds; the standard library's serves where it is steady.
std::uint64_t TemplateWindow::nowUs() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count());
}

// Must wait up to timeoutMs for the platform's events and post them translated: keys as vk::
// codes with their shift through a pure mapping that passes the shared key table
// (tests/input/game-keys.txt, as tests/backends/sdl/SdlInputTest.cpp and
// tests/backends/win32/WinInputTest.cpp run it), clicks in picture pixels (fitPicture in
// backends/common/WindowLayout.h), controllers as HoldKey and ReleaseKey (core/controls/,
// tests/controls/), and FocusLost, Expose, Resize, Close and Quit. The order the loop runs them
// in is tests/unit/core/FormLoopTest.cpp's; the e2e suite plays through them. This stub asks the
// program to end, so that the template's game ends at once.
void TemplateWindow::waitForEvents(int /*timeoutMs*/, EventSink& sink) {
    sink.post(FormEvent{FormEvent::Kind::Quit});
}

// Must copy the given areas of the canvas (or all of it when whole) to the window, scaled and
// centred as fitPicture says: tests/unit/game/ChangedAreasTest.cpp, the e2e test
// ShownPictureTest.TheWindowShowsWhatTheGameDrewAfterMovementAndAStrike.
void TemplateWindow::present(const TCanvas& /*canvas*/, const std::vector<PixelArea>& /*areas*/,
                             bool /*whole*/) {}

// Must say whether the window has the keyboard focus: the game ends when it loses it
// (tests/unit/game/StartupTest.cpp; the e2e test
// UnderOpenboxTest.FocusGivenToAnotherWindowEndsTheGame).
bool TemplateWindow::hasFocus() {
    return true;
}

// Must show a modal box with the title and the message and an OK button over the window, post
// the window's events that arrive meanwhile to sink, and say how it ended:
// tests/unit/core/FormLoopTest.cpp (the box's aftermath), the e2e tests
// GameWindowTest.AnErrorShowsInABoxAndOnStderrAndTheGameGoesOn and BoxClosingTest. The box's
// picture can be drawn with backends/common/ErrorBox.h.
BoxOutcome TemplateWindow::showBox(const std::string& /*title*/, const std::string& /*message*/,
                                   EventSink& /*sink*/) {
    return BoxOutcome::Unavailable;
}

// Must put UTF-8 text on the system's clipboard as the text other programs read (UTF-16 where
// the system keeps that), and say in words why not when it cannot: the editor's tests
// (tests/unit/editor/EditorFormTest.cpp, EditorClipboard on the headless double) and the
// platform's own, as tests/backends/win32/WinClipboardTest.cpp and the e2e test
// EditorWindowTest.CtrlCCopiesTheLevelsCodeAndCtrlVPastesAnotherProgramsCode are.
ClipboardPut TemplateClipboard::putText(const std::string& /*text*/) {
    return {ClipboardPut::Outcome::Failed, "this platform's clipboard is not written yet"};
}

// Must give the clipboard's text as UTF-8, or say why there is none.
ClipboardText TemplateClipboard::takeText() {
    return {false, {}, "this platform's clipboard is not written yet"};
}

} // namespace zarvok
