/*
 * Runs a handler and turns an exception from it into a reported error and a result of false.
 */
#include "core/toolkit/Application.h"

#include "core/files/FileError.h"

#include <exception>

namespace zarvok {

bool runHandler(const std::function<void()>& handler, ErrorReporter& errors) {
    try {
        handler();
        return true;
    } catch (const EFileError& error) {
        // Without a file name there is nothing to pass to showFileError.
        if (error.File.empty()) {
            errors.showError(error.what());
        } else {
            errors.showFileError(error.what(), error.File);
        }
    } catch (const std::exception& error) {
        errors.showError(error.what());
    } catch (...) {
        errors.showError("Unknown error");
    }
    return false;
}

} // namespace zarvok
