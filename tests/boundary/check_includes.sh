#!/bin/sh
# The include boundary: the game's floors include only what lies below them
# (state < ui < player < enemies < app, and the toolkit core platform/*.h), no backend and no
# backend library; the toolkit core includes nothing of the game or of a backend.
# Prints FILE:LINE: reason for every offending include and fails when there is one.
# Usage: check_includes.sh [source root]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

floor_of() {
    case "$1" in
    state) echo 1 ;;
    ui) echo 2 ;;
    player) echo 3 ;;
    enemies) echo 4 ;;
    app) echo 5 ;;
    *) echo 0 ;;
    esac
}

# Headers of backends and their libraries, which neither the game nor the core may include.
backend_header='^(SDL[^/]*\.h|SDL2/|fontconfig/|[Ww]indows\.h|emscripten)'

failures=$(mktemp)
trap 'rm -f "$failures"' EXIT

check_file() { # file, own floor (0 for the core)
    file=$1
    own=$2
    grep -n '^[[:space:]]*#[[:space:]]*include' "$file" | while IFS= read -r hit; do
        line=${hit%%:*}
        target=$(printf '%s\n' "$hit" | sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/')
        reason=""
        case "$target" in
        platform/*/*) reason="includes the backend header $target" ;;
        platform/*) ;;
        state/* | ui/* | player/* | enemies/* | app/*)
            folder=${target%%/*}
            if [ "$own" -eq 0 ]; then
                reason="the toolkit core includes the game's $target"
            elif [ "$(floor_of "$folder")" -gt "$own" ]; then
                reason="includes $target from a higher floor"
            fi
            ;;
        *)
            if printf '%s\n' "$target" | grep -Eq "$backend_header"; then
                reason="includes the backend library header $target"
            fi
            ;;
        esac
        if [ -n "$reason" ]; then echo "$file:$line: $reason" >>"$failures"; fi
    done
}

for folder in state ui player enemies app; do
    [ -d "$folder" ] || continue
    for file in $(find "$folder" -name '*.h' -o -name '*.cpp' | sort); do
        check_file "$file" "$(floor_of "$folder")"
    done
done
for file in $(find platform -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | sort); do
    check_file "$file" 0
done

if [ -s "$failures" ]; then
    cat "$failures"
    echo "include boundary broken: $(wc -l <"$failures") include(s)"
    exit 1
fi
echo "include boundary holds"
