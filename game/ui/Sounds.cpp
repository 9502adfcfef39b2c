/*
 * Loads sounds into the form's MediaPlayer1, which all calls share, so each call replaces the
 * previous file name.
 */
#include "game/ui/Sounds.h"

#include "core/files/FileError.h"

namespace zarvok {

void openSound(TForm1& form, const std::string& fileName, bool play) {
    form.MediaPlayer1.FileName = fileName;
    // Covers Play too; exceptions other than EFileError still reach the caller.
    try {
        form.MediaPlayer1.Open();
        if (play) form.MediaPlayer1.Play();
    } catch (const EFileError& error) {
        form.services().errors.showError(error.what());
    }
}

} // namespace zarvok
