#!/bin/sh
# The boundary check on a small tree with one fault of each kind: it must fail and name every
# offending file and line, and pass the includes that are allowed.
set -eu
check=$(cd "$(dirname "$0")" && pwd)/check_includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/state" "$tree/ui" "$tree/player" "$tree/enemies" "$tree/app" "$tree/platform/sdl" "$tree/platform/web"
printf '#include "platform/Form.h"\n#include "ui/Panel.h"\n' >"$tree/state/Low.h"
printf '#include "state/Form1.h"\n#include <SDL.h>\n' >"$tree/ui/Panel.cpp"
printf '#include "enemies/Outcome.h"\n' >"$tree/player/Up.cpp"
printf '#include "player/Steering.h"\n#include "platform/sdl/SdlText.h"\n' >"$tree/enemies/Fire.cpp"
printf '#include "enemies/Outcome.h"\n#include <fontconfig/fontconfig.h>\n#include <windows.h>\n#include <emscripten/html5.h>\n' >"$tree/app/Entry.cpp"
printf '#include "platform/Canvas.h"\n#include "state/GameState.h"\n' >"$tree/platform/Form.h"
printf '#include <SDL.h>\n#include "platform/win32/GdiText.h"\n#include "state/GameState.h"\n#include "app/Game.h"\n#include "platform/sdl/SdlWave.h"\n#include "platform/Canvas.h"\n' >"$tree/platform/sdl/SdlText.cpp"
printf '#include "state/LevelsFileCheck.h"\n' >"$tree/platform/web/LevelsCheck.cpp"

if output=$("$check" "$tree"); then
    echo "the check passed a tree with faults:"
    echo "$output"
    exit 1
fi
expected="state/Low.h:2: includes ui/Panel.h from a higher floor
ui/Panel.cpp:2: includes the backend library header SDL.h
player/Up.cpp:1: includes enemies/Outcome.h from a higher floor
enemies/Fire.cpp:2: includes the backend header platform/sdl/SdlText.h
app/Entry.cpp:2: includes the backend library header fontconfig/fontconfig.h
app/Entry.cpp:3: includes the backend library header windows.h
app/Entry.cpp:4: includes the backend library header emscripten/html5.h
platform/Form.h:2: the toolkit core includes the game's state/GameState.h
platform/sdl/SdlText.cpp:2: the sdl backend includes another backend's platform/win32/GdiText.h
platform/sdl/SdlText.cpp:3: the sdl backend includes the game's state/GameState.h"
status=0
echo "$expected" | while IFS= read -r line; do
    if ! echo "$output" | grep -qxF "$line"; then
        echo "missing: $line"
        exit 1
    fi
done || status=1
found=$(echo "$output" | grep -c ':[0-9]*: ')
if [ "$found" -ne 10 ]; then
    echo "expected 10 faults, found $found:"
    echo "$output"
    status=1
fi
[ "$status" -eq 0 ] && echo "the check names every fault"
exit "$status"
