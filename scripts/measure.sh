#!/usr/bin/env bash
# Process figures of the real game under its own Xvfb:
#   - time from start to the first picture (the status panel in the window),
#   - CPU while idle after the opening, in per cent of one core,
#   - CPU during a running game on the first shipped level with nine enemies,
#   - peak resident memory (VmHWM).
#
#   scripts/measure.sh [GAME_DIR]     (default: build/game)
#
# IDLE_SECONDS and GAME_SECONDS (default 10 each) set the measurement windows. The game plays in
# a copy of its folder; SDL_AUDIODRIVER passes through to it. Needs Xvfb, xdotool, a C compiler
# and the Xlib headers (scripts/packages.sh).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$repo/build/game}" && pwd)
idle_seconds=${IDLE_SECONDS:-10}
game_seconds=${GAME_SECONDS:-10}
opening_seconds=4 # the opening holds about three seconds
caption='Zarvok!  Vastel '
# A pixel of the panel's separator lines (maroon), in the window's picture.
panel_x=500
panel_y=56
panel_colour=800000

[[ -x $game_dir/zarvok ]] || { echo "no game at $game_dir/zarvok (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=''
game_pid=''
probe_pid=''
cleanup() {
    local pid
    for pid in "$probe_pid" "$game_pid" "$xvfb_pid"; do
        if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Polls a command until it succeeds, for at most the given number of seconds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# The first level of a levels file with at least nine enemy starts (in the 11 cells of a row).
level_with_nine_enemies() {
    awk 'NR >= 15 && (NR - 15) % 12 < 11 {
             level = int((NR - 15) / 12) + 1
             row = substr($0, 1, 11)
             enemies[level] += gsub(/3/, "", row)
         }
         END { for (l = 1; l in enemies; ++l) if (enemies[l] >= 9) { print l; exit } }' "$1"
}

# utime + stime in clock ticks: fields 14 and 15 of /proc/<pid>/stat (after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$game_pid/stat" | awk '{ print $12 + $13 }'; }

# CPU of the game over a number of seconds, in per cent of one core.
cpu_percent() {
    local seconds=$1 before after
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%.2f", 100 * used / hz / s }'
}

# A small X client that waits until the window with a caption shows a colour at a point and
# prints the time (ms since the epoch) when it did. It polls every millisecond: a screenshot
# tool takes about a hundred.
build_picture_probe() {
    cc -O2 -x c -o "$work/picture-probe" - -lX11 <<'PROBE'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* A window that is not mapped yet cannot be read; such errors are expected while polling. */
static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display, (void)error;
    return 0;
}

static Window findWindow(Display* display, Window window, const char* caption) {
    char* name = NULL;
    if (XFetchName(display, window, &name) && name) {
        const int same = strcmp(name, caption) == 0;
        XFree(name);
        if (same) return window;
    }
    Window root, parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findWindow(display, children[i], caption);
    if (children) XFree(children);
    return found;
}

static long long nowMs(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

static int showsColour(Display* display, Window window, int x, int y, unsigned long colour) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel == colour;
}

/* picture-probe CAPTION X Y RRGGBB TIMEOUT_MS */
int main(int argc, char** argv) {
    if (argc != 6) return 2;
    Display* display = XOpenDisplay(NULL);
    if (!display) return 2;
    XSetErrorHandler(ignoreErrors);
    const int x = atoi(argv[2]), y = atoi(argv[3]);
    const unsigned long colour = strtoul(argv[4], NULL, 16);
    const long long deadline = nowMs(CLOCK_MONOTONIC) + atoll(argv[5]);
    const struct timespec pause = {0, 1000000};
    Window window = 0;
    while (nowMs(CLOCK_MONOTONIC) < deadline) {
        if (!window) window = findWindow(display, DefaultRootWindow(display), argv[1]);
        if (window && showsColour(display, window, x, y, colour)) {
            printf("%lld\n", nowMs(CLOCK_REALTIME));
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    return 1;
}
PROBE
}

# The game plays in a copy of its folder.
for file in "$game_dir"/*; do
    [[ $(basename "$file") == zarvok ]] || cp "$file" "$work/"
done
nine=$(level_with_nine_enemies "$work/ZARVOK!.TXT")
[[ -n $nine ]] || { echo "no level with nine enemies in ZARVOK!.TXT" >&2; exit 1; }
build_picture_probe

# Xvfb writes its display number to the descriptor once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# The probe is connected and polling before the game starts.
"$work/picture-probe" "$caption" "$panel_x" "$panel_y" "$panel_colour" 15000 \
    >"$work/first-picture" &
probe_pid=$!
sleep 0.2
started=$(now_ms)
(cd "$work" && exec "$game_dir/zarvok") 2>"$work/stderr" &
game_pid=$!
if ! wait "$probe_pid"; then
    probe_pid=''
    echo "the game's panel did not appear; its stderr:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
probe_pid=''
first_picture=$(($(cat "$work/first-picture") - started))
window=$(xdotool search --name "^$caption\$" | head -n1)

sleep "$opening_seconds"
idle_cpu=$(cpu_percent "$idle_seconds")

# A game on the level with nine enemies: PgUp to it, then Enter.
xdotool windowfocus --sync "$window"
for ((level = 1; level < nine; ++level)); do xdotool key --delay 50 Prior; done
xdotool key Return
sleep 1
game_cpu=$(cpu_percent "$game_seconds")
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended during the measurement" >&2; exit 1; }
peak_kb=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$game_pid/status")

echo "first picture: ${first_picture} ms after start (target <= 300 ms)"
echo "idle CPU after the opening: ${idle_cpu} % of one core over ${idle_seconds} s (target <= 0.3 %)"
echo "running game on level ${nine} (nine enemies): ${game_cpu} % of one core over" \
    "${game_seconds} s (target <= 3 %)"
echo "peak resident memory (VmHWM): $((peak_kb / 1024)) MB (${peak_kb} kB; target <= 40 MB)"
