// The level editor's session: the editor's window, and the play-tests it asks for, one after the
// other in the same loop and window.
#include "app/Session.h"
#include "app/SharedLevels.h"
#include "core/files/FileError.h"
#include "core/files/FilePath.h"
#include "core/files/UserFolder.h"
#include "editor/EditorForm.h"
#include "editor/LevelsSave.h"
#include "game/state/Form1.h"

#include <cerrno>
#include <ostream>
#include <system_error>

namespace zarvok {

namespace {

// Plays the level being edited in the game, from the document in memory: the game starts at
// once after its opening and the play-test ends when that game stops (Esc, victory, defeat), when
// it closes (Esc with no game running, the focus lost) or when its window's close button is
// pressed. Returns what the editor says of it.
std::string playTest(FormLoop& loop, const BackendServices& services, const LevelEditor& editor) {
    LevelsInMemory files(services.files, editor.document().withOnlyLevel(editor.level()).bytes());
    TForm1 game(PlatformServices{
        BackendServices{services, services.sound, services.clock, services.random, files}, loop,
        loop});
    bool enterPressed = false;
    bool started = false;
    std::string outcome;
    loop.setHandlerWatch([&] {
        if (!enterPressed && loop.firstPaintDone()) {
            enterPressed = true;
            loop.queueKey(vk::Return);
        }
        if (enterPressed && game.S.Stopped == 0) started = true;
        if (started && game.S.Stopped == 1 && !game.Closed()) {
            outcome = game.S.Message2;
            game.Close();
        }
    });
    loop.run(game);
    loop.setHandlerWatch(nullptr);
    services.sound.stop();
    const std::string level = "Play-test of level " + std::to_string(editor.level());
    if (!started) return level + ": the game did not start.";
    return level + (outcome.empty() ? " stopped." : ": " + outcome);
}

} // namespace

std::optional<LevelEditor> openLevelsEditor(const std::string& path, std::string& problem) {
    int error = 0;
    const std::vector<std::uint8_t> bytes = readWholeFile(path, error);
    const std::string name = utf8Path(pathFromUtf8(path).filename());
    if (error == ENOENT) {
        LevelEditor editor(LevelEditor::newFile());
        editor.markUnsaved();
        editor.say("A new file: " + name + " is written when you save (Ctrl+S).");
        return editor;
    }
    if (error != 0) {
        problem = "zarvok: " + path + ": " + ioErrorMessage(error) + '\n';
        return std::nullopt;
    }
    LevelEditor editor(LevelsDocument::fromBytes(bytes));
    editor.say("Editing " + name + ". F5 plays the level, Ctrl+S saves.");
    return editor;
}

void editLevels(LevelEditor& editor, const LevelsEditing& editing, FormLoop& loop,
                const BackendServices& services) {
    loop.setSoundDevice(services.sound);
    for (;;) {
        TEditorForm form(services, editor, editing.save, editing.fileName, loop.clipboard(),
                         editing.pageAddress);
        if (editing.commandsByTap) form.nameCommandsByTaps();
        if (editing.afterEachHandler)
            loop.setHandlerWatch([&editing, &editor] { editing.afterEachHandler(editor); });
        loop.run(form);
        loop.setHandlerWatch(nullptr);
        if (form.exit() != EditorExit::PlayTest || loop.quitAsked()) return;
        const std::string outcome = playTest(loop, services, editor);
        // A signal or the session's end during the play-test ends the program, not the game.
        if (loop.quitAsked()) return;
        editor.say(outcome);
    }
}

int editInWindow(const std::string& path, FormLoop& loop, const BackendServices& services,
                 std::ostream& err) {
    std::string problem;
    std::optional<LevelEditor> editor = openLevelsEditor(path, problem);
    if (!editor) {
        err << problem;
        return UsageErrorStatus;
    }
    LevelsSaveTarget target{path, userDataFolder(), utf8CurrentFolder()};
    const LevelsEditing editing{
        utf8Path(pathFromUtf8(path).filename()),
        [&target](const LevelsDocument& edited) { return saveLevels(edited, target); }, nullptr,
        pageAddress()};
    editLevels(*editor, editing, loop, services);
    return 0;
}

} // namespace zarvok
