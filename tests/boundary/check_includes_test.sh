#!/bin/sh
# The boundary check on a small tree with one fault of each kind: it must fail and name every
# offending file and line, and pass the includes that are allowed.
set -eu
check=$(cd "$(dirname "$0")" && pwd)/check_includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for folder in core/files core/toolkit core/loop core/replay levels game/state game/ui game/player \
    game/enemies game/control editor app backends/common backends/sdl backends/web; do
    mkdir -p "$tree/$folder"
done
put() { printf "$2" >"$tree/$1"; }
put levels/Low.h '#include "core/files/TextFile.h"\n#include "game/state/GameState.h"\n'
put game/state/GameState.h '#include "levels/LevelMap.h"\n#include "game/ui/Panel.h"\n'
put game/ui/Panel.cpp '#include "game/state/Form1.h"\n#include <SDL.h>\n'
put game/player/Up.cpp '#include "game/enemies/Outcome.h"\n'
put game/enemies/Fire.cpp '#include "game/player/Steering.h"\n#include "backends/sdl/SdlText.h"\n'
put game/control/Commands.cpp '#include "editor/EditorForm.h"\n'
put editor/EditorForm.cpp '#include "game/state/Form1.h"\n#include "app/Session.h"\n'
put app/Entry.cpp '#include "editor/LevelEditor.h"\n#include <fontconfig/fontconfig.h>\n#include <windows.h>\n#include <emscripten/html5.h>\n'
put core/toolkit/Form.h '#include "core/files/FilePath.h"\n#include "game/state/GameState.h"\n#include "core/loop/FormLoop.h"\n'
put core/loop/FormLoop.cpp '#include "core/replay/ReplayRecording.h"\n#include "backends/common/ErrorBox.h"\n'
put core/replay/Replay.h '#include "core/toolkit/FormEvent.h"\n#include "core/loop/WindowBackend.h"\n'
put backends/common/ErrorBox.cpp '#include "core/toolkit/Canvas.h"\n#include "app/Game.h"\n#include "backends/sdl/SdlText.h"\n'
put backends/sdl/SdlText.cpp '#include <SDL.h>\n#include "backends/win32/GdiText.h"\n#include "game/state/GameState.h"\n#include "app/Game.h"\n#include "backends/sdl/SdlWave.h"\n#include "backends/common/WaveFile.h"\n#include "core/toolkit/Canvas.h"\n#include "levels/LevelsFileCheck.h"\n'
put backends/web/LevelsCheck.cpp '#include "levels/LevelsFileCheck.h"\n#include "app/Session.h"\n'

if output=$("$check" "$tree"); then
    echo "the check passed a tree with faults:"
    echo "$output"
    exit 1
fi
expected="levels/Low.h:2: includes game/state/GameState.h from a higher floor
game/state/GameState.h:2: includes game/ui/Panel.h from a higher floor
game/ui/Panel.cpp:2: includes the backend library header SDL.h
game/player/Up.cpp:1: includes game/enemies/Outcome.h from a higher floor
game/enemies/Fire.cpp:2: includes the backend header backends/sdl/SdlText.h
game/control/Commands.cpp:1: includes editor/EditorForm.h from a higher floor
editor/EditorForm.cpp:2: includes app/Session.h from a higher floor
app/Entry.cpp:2: includes the backend library header fontconfig/fontconfig.h
app/Entry.cpp:3: includes the backend library header windows.h
app/Entry.cpp:4: includes the backend library header emscripten/html5.h
core/toolkit/Form.h:2: the toolkit core includes the game's game/state/GameState.h
core/toolkit/Form.h:3: includes core/loop/FormLoop.h from a higher floor
core/loop/FormLoop.cpp:2: includes the backend header backends/common/ErrorBox.h
core/replay/Replay.h:2: includes core/loop/WindowBackend.h from a higher floor
backends/common/ErrorBox.cpp:2: backends/common includes the game's app/Game.h
backends/common/ErrorBox.cpp:3: the common backend includes another backend's backends/sdl/SdlText.h
backends/sdl/SdlText.cpp:2: the sdl backend includes another backend's backends/win32/GdiText.h
backends/sdl/SdlText.cpp:3: the sdl backend includes the game's game/state/GameState.h
backends/sdl/SdlText.cpp:8: the sdl backend includes the game's levels/LevelsFileCheck.h"
status=0
echo "$expected" | while IFS= read -r line; do
    if ! echo "$output" | grep -qxF "$line"; then
        echo "missing: $line"
        exit 1
    fi
done || status=1
found=$(echo "$output" | grep -c ':[0-9]*: ')
expected_count=$(echo "$expected" | wc -l)
if [ "$found" -ne "$expected_count" ]; then
    echo "expected $expected_count faults, found $found:"
    echo "$output"
    status=1
fi
[ "$status" -eq 0 ] && echo "the check names every fault"
exit "$status"
