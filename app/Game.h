#pragma once
// The one entry of the game for any backend: give it the backend's services, get the form whose
// handlers the backend's loop runs.
#include "core/services/Services.h"
#include "core/toolkit/Form.h"

#include <memory>

namespace zarvok {

std::unique_ptr<TForm> createGame(PlatformServices services);

} // namespace zarvok
