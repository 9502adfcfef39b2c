#include "platform/Application.h"

#include <exception>

namespace zarvok {

bool runHandler(const std::function<void()>& handler, ErrorReporter& errors) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        errors.showError(error.what());
    } catch (...) {
        errors.showError("Unknown error");
    }
    return false;
}

} // namespace zarvok
