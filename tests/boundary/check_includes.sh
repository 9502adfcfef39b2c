#!/bin/sh
# The include boundary: the game's floors include only what lies below them
# (state < ui < player < enemies < app, and the toolkit core platform/*.h), no backend and no
# backend library; the toolkit core includes nothing of the game or of a backend; a backend
# (platform/<name>/) includes the core, its own files, its libraries and the game's entry
# (app/Game.h, app/CommandLine.h, app/Session.h) only.
# Prints FILE:LINE: reason for every offending include and fails when there is one.
# Usage: check_includes.sh [source root]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# The files checked: each floor's, the toolkit core's, then every backend's.
checked_files() {
    for folder in state ui player enemies app; do
        [ -d "$folder" ] || continue
        find "$folder" \( -name '*.h' -o -name '*.cpp' \) | sort
    done
    find platform -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort
    find platform -mindepth 2 \( -name '*.h' -o -name '*.cpp' \) | sort
}

files=$(checked_files)
if [ -z "$files" ]; then
    echo "include boundary holds"
    exit 0
fi

# One pass over every file. A file's floor is its top folder's (0 for the core).
# shellcheck disable=SC2086
if printf '%s\n' $files | xargs awk '
    function floor_of(folder) {
        if (folder == "state") return 1
        if (folder == "ui") return 2
        if (folder == "player") return 3
        if (folder == "enemies") return 4
        if (folder == "app") return 5
        return 0
    }
    # What a backend may take from the game: its entry, and for the page the levels check.
    function backend_may_include(backend, target) {
        if (target ~ /^app\/(Game|CommandLine|Session)\.h$/) return 1
        return backend == "web" && target == "state/LevelsFileCheck.h"
    }
    FNR == 1 {
        depth = split(FILENAME, parts, "/")
        own = floor_of(parts[1])
        backend = (parts[1] == "platform" && depth > 2) ? parts[2] : ""
    }
    /^[[:space:]]*#[[:space:]]*include/ && backend != "" {
        if (!match($0, /"[^"]*"/)) next
        target = substr($0, RSTART + 1, RLENGTH - 2)
        reason = ""
        if (target ~ /^platform\/[^\/]*\// && index(target, "platform/" backend "/") != 1)
            reason = "the " backend " backend includes another backend\047s " target
        else if (target ~ /^(state|ui|player|enemies|app)\// && !backend_may_include(backend, target))
            reason = "the " backend " backend includes the game\047s " target
        if (reason != "") { print FILENAME ":" FNR ": " reason; broken++ }
        next
    }
    /^[[:space:]]*#[[:space:]]*include/ {
        if (!match($0, /[<"][^>"]*[>"]/)) next
        target = substr($0, RSTART + 1, RLENGTH - 2)
        reason = ""
        if (target ~ /^platform\/[^\/]*\//) {
            reason = "includes the backend header " target
        } else if (target ~ /^(state|ui|player|enemies|app)\//) {
            split(target, wanted, "/")
            if (own == 0) reason = "the toolkit core includes the game\047s " target
            else if (floor_of(wanted[1]) > own) reason = "includes " target " from a higher floor"
        } else if (target !~ /^platform\// &&
                   target ~ /^(SDL[^\/]*\.h|SDL2\/|fontconfig\/|[Ww]indows\.h|emscripten)/) {
            # Headers of backends and their libraries, which neither the game nor the core may
            # include.
            reason = "includes the backend library header " target
        }
        if (reason != "") { print FILENAME ":" FNR ": " reason; broken++ }
    }
    END {
        if (broken) { print "include boundary broken: " broken " include(s)"; exit 1 }
    }'; then
    echo "include boundary holds"
else
    exit 1
fi
