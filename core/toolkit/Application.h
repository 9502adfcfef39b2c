#pragma once
#include "core/services/Services.h"
#include "core/toolkit/Form.h"

#include <functional>
#include <string>

namespace zarvok {

// Runs one handler to its end. An exception that leaves it is reported and the program goes
// on, as the window toolkit's default handler does. Returns false when it reported one.
bool runHandler(const std::function<void()>& handler, ErrorReporter& errors);

} // namespace zarvok
