#!/bin/sh
# The include boundary. Each file includes only what lies on its own floor or below:
#   the core, room by room: core/files < core/services < core/toolkit < core/controls
#     < core/replay < core/loop; it includes nothing of the game or of a backend;
#   the game, floor by floor, above the core: levels < game/state < game/ui < game/player
#     < game/enemies < game/control < editor < app; no backend and no backend library;
#   backends/common: the core only;
#   a backend (backends/<name>/): the core, backends/common, its own files, its libraries and
#     the game's entry (app/Game.h, app/CommandLine.h, app/Session.h) and the levels file's
#     name (levels/LevelsFileName.h) only; the page also the levels check
#     (levels/LevelsFileCheck.h) and the level codes' reader (levels/LevelsShareCode.h).
# Prints FILE:LINE: reason for every offending include and fails when there is one.
# Usage: check_includes.sh [source root]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

checked_files() {
    for folder in core levels game editor app backends; do
        [ -d "$folder" ] || continue
        find "$folder" \( -name '*.h' -o -name '*.cpp' \) | sort
    done
}

files=$(checked_files)
if [ -z "$files" ]; then
    echo "include boundary holds"
    exit 0
fi

# shellcheck disable=SC2086
if printf '%s\n' $files | xargs awk '
    # The floor of a path: core rooms 0 to 5, the game from 10 up; -1 for anything else.
    function floor_of(path,    p, n) {
        n = split(path, p, "/")
        if (p[1] == "core") {
            if (p[2] == "files") return 0
            if (p[2] == "services") return 1
            if (p[2] == "toolkit") return 2
            if (p[2] == "controls") return 3
            if (p[2] == "replay") return 4
            if (p[2] == "loop") return 5
            return 5
        }
        if (p[1] == "levels") return 10
        if (p[1] == "game") {
            if (p[2] == "state") return 11
            if (p[2] == "ui") return 12
            if (p[2] == "player") return 13
            if (p[2] == "enemies") return 14
            if (p[2] == "control") return 15
            return 15
        }
        if (p[1] == "editor") return 16
        if (p[1] == "app") return 17
        return -1
    }
    # What a backend may take from the game: its entry and the name of the levels file, and for the
    # page the levels check, the reader of level codes, which opens its links, and the challenges
    # it opens and offers.
    function backend_may_include(backend, target) {
        if (target ~ /^app\/(Game|CommandLine|Session)\.h$/) return 1
        if (target == "levels/LevelsFileName.h") return 1
        return backend == "web" && (target ~ /^levels\/(LevelsFileCheck|LevelsShareCode)\.h$/ || target == "app/Challenge.h")
    }
    function fault(reason) { print FILENAME ":" FNR ": " reason; broken++ }
    FNR == 1 {
        split(FILENAME, parts, "/")
        own = floor_of(FILENAME)
        backend = (parts[1] == "backends") ? parts[2] : ""
    }
    /^[[:space:]]*#[[:space:]]*include/ {
        if (!match($0, /[<"][^>"]*[>"]/)) next
        quoted = substr($0, RSTART, 1) == "\""
        target = substr($0, RSTART + 1, RLENGTH - 2)
        wanted = floor_of(target)
        if (backend != "") {
            if (!quoted) next
            if (target ~ /^backends\// && target !~ "^backends/(common|" backend ")/")
                fault("the " backend " backend includes another backend\047s " target)
            else if (backend == "common" && wanted >= 10)
                fault("backends/common includes the game\047s " target)
            else if (wanted >= 10 && !backend_may_include(backend, target))
                fault("the " backend " backend includes the game\047s " target)
            next
        }
        if (target ~ /^backends\//)
            fault("includes the backend header " target)
        else if (target ~ /^(SDL[^\/]*\.h|SDL2\/|fontconfig\/|[Ww]indows\.h|emscripten)/)
            fault("includes the backend library header " target)
        else if (own < 10 && wanted >= 10)
            fault("the toolkit core includes the game\047s " target)
        else if (wanted > own)
            fault("includes " target " from a higher floor")
    }
    END {
        if (broken) { print "include boundary broken: " broken " include(s)"; exit 1 }
    }'; then
    echo "include boundary holds"
else
    exit 1
fi
