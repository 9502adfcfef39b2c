#!/usr/bin/env bash
# Runs the game under a private Xvfb, lets the opening pass, then reports the CPU that the idle
# game takes (per cent of one core) and its peak resident memory.
#
#   tests/e2e/measure_idle.sh [GAME_DIR]    (default: build/game beside this repository)
#
# SETTLE_SECONDS (default 10) is how long to wait after the window appears; MEASURE_SECONDS
# (default 5) is the measurement window. SDL_AUDIODRIVER passes through to the game.
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "${1:-$script_dir/../../build/game}" && pwd)
settle=${SETTLE_SECONDS:-10}
measure=${MEASURE_SECONDS:-5}
caption='^Zarvok!  Vastel $'

work=$(mktemp -d)
xvfb_pid=''
game_pid=''
cleanup() {
    if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most the given number of seconds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# The game plays in a copy of its folder.
for file in "$game_dir"/*; do
    [[ $(basename "$file") == zarvok ]] || cp "$file" "$work/"
done

# Xvfb writes its display number to the descriptor once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 20 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

(cd "$work" && exec "$game_dir/zarvok") 2>"$work/stderr" &
game_pid=$!
if ! timeout 15 xdotool search --sync --name "$caption" >/dev/null; then
    echo "the game's window did not appear; its stderr:" >&2
    cat "$work/stderr" >&2
    exit 1
fi
sleep "$settle"  # the opening lasts about three seconds; measure well after it

# utime + stime in clock ticks, fields 14 and 15 of /proc/<pid>/stat (after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$game_pid/stat" | awk '{ print $12 + $13 }'; }
before=$(cpu_ticks)
sleep "$measure"
after=$(cpu_ticks)
ticks_per_second=$(getconf CLK_TCK)

status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$game_pid/status"; }
awk -v used=$((after - before)) -v hz="$ticks_per_second" -v window="$measure" \
    'BEGIN { printf "idle CPU: %.2f %% of one core over %d s\n", 100 * used / hz / window, window }'
echo "peak RSS (VmHWM): $(status_kb VmHWM) kB"
echo "current RSS (VmRSS): $(status_kb VmRSS) kB"
