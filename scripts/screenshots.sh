#!/bin/sh
# scripts/screenshots.sh [BUILD_DIR]: takes the README's screenshots from the real game under a
# private Xvfb and writes them, cropped to the window, to docs/screenshots/: playing.png (a
# shipped level with six enemies, a few seconds into a game), victory.png (one enemy boxed
# in right in front of the player, destroyed with Space) and editor.png (the level editor on a
# shipped level, a wall just painted). BUILD_DIR defaults to build/, where
# ./play.sh and ./test.sh build the game. Needs Xvfb, xdotool and ImageMagick's import.
set -eu
repo=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd -P)
caption='^Zarvok!  Vastel $'
editor_caption='^Zarvok!  level editor'

# Settings that keep the enemy from firing and an enemy that takes one hit, then two levels (so
# the panel counts them): in the first, the enemy at the bottom is walled in on three sides and
# the player stands right below it, facing up.
victory_levels() {
    printf '%s\n' "Timer interval" 15 "Enemy fire threshold" 1.5 "Bonus" 100 "Enemy hits" 1 \
        "Lives" 3 "Reserved" 0 "Levels follow" "Level 1: Boxed in" \
        00000000000 01100000110 01000000010 00001010000 00000000000 \
        00100000100 00000000000 00001010000 00000100000 00001310000 00000200000 \
        "Level 2: Open field" \
        30000000003 00000000000 00000000000 00000000000 00000000000 \
        00000000000 00000000000 00000000000 00000000000 00000000000 00000200000 "End"
}

# Copies the game's pictures and sounds into a fresh folder and prints the folder.
game_folder() {
    folder=$(mktemp -d "${TMPDIR:-/tmp}/zarvok-shots.XXXXXX")
    for file in "$build"/game/*.bmp "$build"/game/*.WAV; do cp -- "$file" "$folder/"; done
    printf '%s\n' "$folder"
}

# start_game FOLDER [CAPTION [ARGUMENT...]]: runs the game in the folder and waits for its
# window, which gets the focus (the game ends when it loses it).
start_game() {
    folder_to_play=$1
    wanted=${2:-$caption}
    [ $# -ge 2 ] && shift 2 || shift 1
    (cd -- "$folder_to_play" && SDL_AUDIODRIVER=dummy exec "$build/game/zarvok" "$@") \
        >/dev/null 2>&1 &
    game=$!
    window=$(xdotool search --sync --name "$wanted" | head -n 1)
    xdotool windowfocus --sync "$window"
}

# shoot NAME: saves the window's picture, without metadata that changes from run to run.
shoot() {
    import -window "$window" -strip -define png:exclude-chunks=date,time "$out/$1.png"
    echo "wrote $out/$1.png"
}

stop_game() {
    kill "$game" 2>/dev/null || :
    wait "$game" 2>/dev/null || :
}

# Keys typed while the opening plays wait in the queue until it ends (about three seconds).
take_playing() {
    folder=$(game_folder)
    cp -- "$repo/data/ZARVOK!.TXT" "$folder/"
    start_game "$folder"
    # Level 8, "Checkerboard"; start; turn left, drive one cell and fire.
    xdotool key --delay 50 Prior Prior Prior Prior Prior Prior Prior Return
    sleep 4
    xdotool key --delay 150 Left Left
    sleep 2
    xdotool key space
    sleep 0.3
    shoot playing
    stop_game
    rm -rf -- "$folder"
}

take_victory() {
    folder=$(game_folder)
    victory_levels >"$folder/ZARVOK!.TXT"
    start_game "$folder"
    xdotool key Return
    sleep 4
    xdotool key space
    sleep 2
    shoot victory
    stop_game
    rm -rf -- "$folder"
}

# Level 3 of the shipped file; the cursor moved and a wall painted with Enter.
take_editor() {
    folder=$(game_folder)
    cp -- "$repo/data/ZARVOK!.TXT" "$folder/"
    start_game "$folder" "$editor_caption" --edit
    xdotool key --delay 100 Next Next Down Down Left Return
    sleep 1
    shoot editor
    stop_game
    rm -rf -- "$folder"
}

if [ "${1:-}" = "--in-xvfb" ]; then
    build=$2
    out=$3
    take_playing
    take_victory
    take_editor
    exit 0
fi

build=$(CDPATH='' cd -- "${1:-$repo/build}" && pwd -P)
if [ ! -x "$build/game/zarvok" ]; then
    echo "screenshots.sh: no game in $build/game; build it first (./play.sh or ./test.sh)" >&2
    exit 1
fi
for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "screenshots.sh: needs $tool (Debian packages xvfb, xdotool, imagemagick)" >&2
        exit 1
    fi
done
out=$repo/docs/screenshots
mkdir -p "$out"
exec sh "$repo/tests/install/with_xvfb.sh" 96 1280x1024 sh "$0" --in-xvfb "$build" "$out"
