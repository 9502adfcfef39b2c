#include "editor/LevelsSave.h"

#include "core/files/FilePath.h"
#include "core/files/WholeFileWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

namespace zarvok {

namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    writeFileWhole(path,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Keeps the file at path as path.bak, then writes the document over it; returns whether there was
// an old file to keep. Raises FileWriteError.
bool saveWithBackup(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int error = 0;
    const std::vector<std::uint8_t> old = readWholeFile(path, error);
    if (error == 0) {
        writeBytes(pathFromUtf8(path + ".bak"), old);
    } else if (error != ENOENT) {
        throw FileWriteError("the old file cannot be read to keep it (" + systemReason(error) +
                             ")");
    }
    writeBytes(pathFromUtf8(path), bytes);
    return error == 0;
}

// Writes the document over the file at path: the session's first save there keeps the old file
// as path.bak, later ones leave that .bak alone, so that it stays the file as the session found
// it. Returns whether path.bak holds that file. Raises FileWriteError; a failed save counts for
// nothing, and the next one keeps the old file again.
bool saveKeepingOriginal(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         LevelsSaveTarget& target) {
    if (target.savedOnce == path) {
        writeBytes(pathFromUtf8(path), bytes);
        return target.originalKept;
    }
    const bool kept = saveWithBackup(path, bytes);
    target.savedOnce = path;
    target.originalKept = kept;
    return kept;
}

bool isGameMedia(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".bmp" || extension == ".wav";
}

// Copies the game's pictures and sounds into folder where it has none of that name.
void copyGameMedia(const std::string& gameFolder, const fs::path& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(pathFromUtf8(gameFolder), ignored)) {
        if (entry.is_regular_file(ignored) && isGameMedia(entry.path()))
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::skip_existing, ignored);
    }
}

std::string fileNameOf(const std::string& path) {
    return utf8Path(pathFromUtf8(path).filename());
}

// Saves in the player's own folder; returns the file's path there.
std::string saveInUserFolder(const std::vector<std::uint8_t>& bytes, LevelsSaveTarget& target) {
    const fs::path folder = pathFromUtf8(target.userFolder);
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) throw FileWriteError(made.message());
    copyGameMedia(target.gameFolder, folder);
    const std::string path = utf8Path(folder / pathFromUtf8(fileNameOf(target.path)));
    saveKeepingOriginal(path, bytes, target);
    return path;
}

// Whether the file is in the player's own folder (or there is none): then it has nowhere else
// to go. A file named without its folder is in the current one.
bool inUserFolder(const LevelsSaveTarget& target) {
    if (target.userFolder.empty()) return true;
    std::error_code ignored;
    const fs::path file = fs::absolute(pathFromUtf8(target.path), ignored);
    return fs::weakly_canonical(file.parent_path(), ignored) ==
           fs::weakly_canonical(pathFromUtf8(target.userFolder), ignored);
}

// What the editor says of a save where the file is: where the file as it was is kept.
std::string savedMessage(const std::string& name, bool firstSave, bool keptOld) {
    if (!keptOld) return "Saved " + name + ".";
    if (firstSave) return "Saved " + name + "; the old one is " + name + ".bak.";
    return "Saved " + name + "; " + name + ".bak is still the file as the editor found it.";
}

} // namespace

SaveOutcome saveLevels(const LevelsDocument& document, LevelsSaveTarget& target) {
    const std::vector<std::uint8_t> bytes = document.bytes();
    const std::string name = fileNameOf(target.path);
    try {
        const bool firstSave = target.savedOnce != target.path;
        const bool keptOld = saveKeepingOriginal(target.path, bytes, target);
        return {true, savedMessage(name, firstSave, keptOld)};
    } catch (const FileWriteError& here) {
        if (inUserFolder(target))
            return {false, "Not saved: " + target.path + ": " + here.what() +
                               ". The old file is as it was."};
        try {
            const std::string saved = saveInUserFolder(bytes, target);
            const std::string message = name + " cannot be written where it is (" + here.what() +
                                        "): saved to " + saved + ".";
            target.path = saved;
            return {true, message};
        } catch (const FileWriteError& there) {
            return {false, "Not saved: " + target.path + ": " + here.what() + "; " +
                               target.userFolder + ": " + there.what() + "."};
        }
    }
}

} // namespace zarvok
