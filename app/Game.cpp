#include "app/Game.h"

#include "game/state/Form1.h"

namespace zarvok {

std::unique_ptr<TForm> createGame(PlatformServices services) {
    return std::make_unique<TForm1>(services);
}

} // namespace zarvok
