/*
 * Carries levels between the editor and the clipboard as share codes. Both directions stop at the
 * first refusal or clipboard problem and report it through the editor's message; sharing leaves
 * the document unchanged, and pasting alters it only after the code has been read without refusal.
 */
#include "editor/LevelSharing.h"

#include "core/files/ShareCode.h"
#include "levels/LevelsShareCode.h"

namespace zarvok {

namespace {

std::string copiedMessage(int level, bool link, ClipboardPut::Outcome outcome) {
    const std::string what = "Level " + std::to_string(level) + (link ? " link" : " code");
    // The caller handles Failed itself, so whatever is not Shared here reads as copied.
    return what + (outcome == ClipboardPut::Outcome::Shared ? " shared." : " copied.");
}

std::string pastedMessage(int first, int last) {
    if (first == last) return "Level " + std::to_string(first) + " pasted from the code.";
    return "Levels " + std::to_string(first) + " to " + std::to_string(last) +
           " pasted from the code.";
}

} // namespace

// The cut-down document holds a single level, so the code is made for level 1 whatever the number
// in the file, while messages use the file's number.
void shareEditedLevel(LevelEditor& editor, Clipboard& clipboard, const std::string& pageAddress) {
    const int level = editor.level();
    // The level alone with the file's settings, as its play-test plays it.
    const LevelsCodeMaking made =
        makeLevelsShareCode(editor.document().withOnlyLevel(level).bytes(), 1);
    if (!made.refusal.empty()) {
        editor.say("Level " + std::to_string(level) + " cannot be shared: " + made.refusal);
        return;
    }
    const bool link = !pageAddress.empty();
    const std::string text =
        link ? shareLink(pageAddress, ShareKind::Levels, made.code) : made.code;
    const ClipboardPut put = clipboard.putText(text);
    if (put.outcome == ClipboardPut::Outcome::Failed)
        editor.say("The level code was not copied: " + put.problem + ".");
    else
        editor.say(copiedMessage(level, link, put.outcome));
}

void pasteLevelsCode(LevelEditor& editor, Clipboard& clipboard) {
    const ClipboardText taken = clipboard.takeText();
    if (!taken.present) {
        editor.say("Nothing pasted: " + taken.problem + ".");
        return;
    }
    const LevelsCodeReading reading = readLevelsShareCode(taken.text);
    if (!reading.refusal.empty()) {
        editor.say("Nothing pasted. " + reading.refusal);
        return;
    }
    // Taken before appending, since the count then grows: two levels pasted into a file of four
    // report "Levels 5 to 6".
    const int first = editor.levelCount() + 1;
    editor.appendLevels(sharedLevelsOf(reading.file).levels);
    editor.say(pastedMessage(first, editor.levelCount()));
}

} // namespace zarvok
