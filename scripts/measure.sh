#!/usr/bin/env bash
# Process figures of the real game under Xvfb, for one build or two side by side:
#   - time from start to the first picture (the status panel in the window), with the sound
#     driver in use and with a sound server that cannot be reached,
#   - CPU of the game and of the X server while idle after the opening, in per cent of one core,
#     and the game's wake-ups (context switches of all its threads) per second,
#   - the same during a running game on the first shipped level with nine enemies,
#   - peak resident memory (VmHWM),
# at the picture's own size (96 dpi) and doubled on a dense display (192 dpi).
#
#   scripts/measure.sh [GAME_DIR [OTHER_GAME_DIR]]     (default: build/game)
#
# With two folders the runs alternate between them (the order swapped every round) on the same
# X servers, each figure is the median of ROUNDS runs (default 3), and the last column is the
# second build's median over the first's. IDLE_SECONDS and GAME_SECONDS (default 8 each) set
# the measurement windows. SDL_AUDIODRIVER (default dummy) passes through to the game; when
# pulseaudio is installed, a private server with a null sink also measures idle wake-ups with a
# real sound driver. Needs Xvfb, xdotool, a C compiler and the Xlib headers (scripts/packages.sh).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
games=()
for dir in "${@:-$repo/build/game}"; do games+=("$(cd "$dir" && pwd)"); done
((${#games[@]} <= 2)) || { echo "at most two game folders" >&2; exit 1; }
rounds=${ROUNDS:-3}
idle_seconds=${IDLE_SECONDS:-8}
game_seconds=${GAME_SECONDS:-8}
audio_driver=${SDL_AUDIODRIVER:-dummy}
opening_seconds=6 # the opening holds about three seconds, its sound a little longer
caption='Zarvok!  Vastel '
# A pixel of the panel's separator lines (maroon), in the picture.
panel_x=500
panel_y=56
panel_colour=800000

for game in "${games[@]}"; do
    [[ -x $game/zarvok ]] || { echo "no game at $game/zarvok (build it first)" >&2; exit 1; }
done
for tool in Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/packages.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
game_pid=''
cleanup() {
    local pid
    for pid in $game_pid "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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

# utime + stime of a process in clock ticks: fields 14 and 15 of /proc/<pid>/stat.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Voluntary and involuntary context switches of each thread of a process: "TID COUNT" lines.
switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/ctxt_switches/ { n += $2 } END { print tid, n + 0 }' \
            "$task/status" 2>/dev/null || true
    done
}

# The context switches between two samples of switches(): a thread's count since the first
# sample, or all of it when it started later. A thread that ended in between is not counted.
switches_between() {
    awk 'NR == FNR { before[$1] = $2; next } { n += $2 - before[$1] } END { print n + 0 }' "$1" "$2"
}

# CPU of the game and of the X server (per cent of one core) and the game's wake-ups per second
# over a number of seconds: "GAME X WAKEUPS".
load_over() {
    local seconds=$1 xvfb=$2 game0 x0 game1 x1 woken
    game0=$(cpu_ticks "$game_pid") x0=$(cpu_ticks "$xvfb")
    switches "$game_pid" >"$work/switches0"
    sleep "$seconds"
    game1=$(cpu_ticks "$game_pid") x1=$(cpu_ticks "$xvfb")
    switches "$game_pid" >"$work/switches1"
    woken=$(switches_between "$work/switches0" "$work/switches1")
    awk -v g=$((game1 - game0)) -v x=$((x1 - x0)) -v w="$woken" -v s="$seconds" \
        -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f %.2f %.1f", 100 * g / hz / s, 100 * x / hz / s, w / s }'
}

# Starts an Xvfb with a screen size and dots per inch; sets xvfb_pid and xvfb_display.
start_xvfb() {
    local screen=$1 dpi=$2
    local fd_file="$work/display-$dpi"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    wait_for 20 test -s "$fd_file" || { echo "Xvfb did not start" >&2; exit 1; }
    xvfb_display=":$(head -n1 "$fd_file")"
}

# A private pulseaudio with a null sink, when pulseaudio is installed; sets pulse_server.
pulse_server=''
start_pulseaudio() {
    command -v pulseaudio >/dev/null || return 0
    mkdir -p "$work/pulse"
    PULSE_RUNTIME_PATH="$work/pulse" HOME="$work" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
        --load="module-null-sink" 2>"$work/pulse.log" &
    pids+=($!)
    if wait_for 10 test -S "$work/pulse/native"; then pulse_server="unix:$work/pulse/native"; fi
}

# Starts a game on a display with the given environment and waits for its first picture; sets
# game_pid and writes the milliseconds from start to the picture to $work/first-ms.
start_game() {
    local game=$1 display=$2 scale=$3
    shift 3
    rm -rf "$work/folder" && mkdir "$work/folder"
    for file in "$game"/*; do [[ $(basename "$file") == zarvok ]] || cp "$file" "$work/folder/"; done
    DISPLAY=$display "$work/picture-probe" "$caption" $((panel_x * scale)) $((panel_y * scale)) \
        "$panel_colour" 15000 >"$work/first-picture" &
    local probe=$!
    sleep 0.3
    local started
    started=$(now_ms)
    (cd "$work/folder" && exec env DISPLAY="$display" "$@" "$game/zarvok") >/dev/null 2>"$work/stderr" &
    game_pid=$!
    if ! wait "$probe"; then
        echo "the game's panel did not appear; its stderr:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    echo $(($(cat "$work/first-picture") - started)) >"$work/first-ms"
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=''
}

# One full run: "FIRST IDLE_GAME IDLE_X IDLE_WAKEUPS PLAY_GAME PLAY_X PLAY_WAKEUPS PEAK_KB".
full_run() {
    local game=$1 display=$2 xvfb=$3 scale=$4 first idle play window level peak
    # Without XRandR, SDL reads the dots per inch Xvfb reports and doubles the window at 192.
    start_game "$game" "$display" "$scale" SDL_AUDIODRIVER="$audio_driver" SDL_VIDEO_X11_XRANDR=0
    first=$(cat "$work/first-ms")
    sleep "$opening_seconds"
    idle=$(load_over "$idle_seconds" "$xvfb")
    window=$(DISPLAY=$display xdotool search --name "^$caption\$" | head -n1)
    DISPLAY=$display xdotool windowfocus --sync "$window"
    for ((level = 1; level < nine; ++level)); do DISPLAY=$display xdotool key --delay 50 Prior; done
    DISPLAY=$display xdotool key Return
    sleep 1
    play=$(load_over "$game_seconds" "$xvfb")
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended during the measurement" >&2; exit 1; }
    peak=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$game_pid/status")
    stop_game
    echo "$first $idle $play $peak"
}

# Start-up with a sound server that cannot be reached: the milliseconds to the first picture.
unreachable_sound_run() {
    local game=$1 display=$2
    start_game "$game" "$display" 1 SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:/nonexistent
    stop_game
    cat "$work/first-ms"
}

# Idle wake-ups per second and idle CPU with the private pulseaudio: "GAME X WAKEUPS".
real_sound_idle_run() {
    local game=$1 display=$2 xvfb=$3 idle
    start_game "$game" "$display" 1 SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="$pulse_server"
    sleep "$opening_seconds"
    idle=$(load_over "$idle_seconds" "$xvfb")
    stop_game
    echo "$idle"
}

# The second number over the first, or "-" when the first is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "-" }'; }

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Records one value of a figure for a game: results/<figure>/<game index>.
record() { mkdir -p "$work/results/$1" && echo "$3" >>"$work/results/$1/$2"; }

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

build_picture_probe
nine=$(level_with_nine_enemies "${games[0]}/ZARVOK!.TXT")
[[ -n $nine ]] || { echo "no level with nine enemies in ZARVOK!.TXT" >&2; exit 1; }
start_xvfb 1024x768 96
display1=$xvfb_display xvfb1=$xvfb_pid
start_xvfb 2560x1600 192
display2=$xvfb_display xvfb2=$xvfb_pid
start_pulseaudio

names=(first idle_game idle_x idle_wakeups play_game play_x play_wakeups peak_kb)
for ((round = 1; round <= rounds; ++round)); do
    order=("${!games[@]}")
    ((round % 2 == 0)) && order=($(printf '%s\n' "${order[@]}" | tac))
    for index in "${order[@]}"; do
        game=${games[$index]}
        echo "round $round/$rounds: ${game}" >&2
        for scale in 1 2; do
            display_var=display$scale xvfb_var=xvfb$scale
            read -r -a values <<<"$(full_run "$game" "${!display_var}" "${!xvfb_var}" "$scale")"
            for k in "${!names[@]}"; do record "${names[$k]}@$scale" "$index" "${values[$k]}"; done
        done
        record "first_unreachable_sound@1" "$index" "$(unreachable_sound_run "$game" "$display1")"
        if [[ -n $pulse_server ]]; then
            read -r -a values <<<"$(real_sound_idle_run "$game" "$display1" "$xvfb1")"
            record "idle_game_pulse@1" "$index" "${values[0]}"
            record "idle_wakeups_pulse@1" "$index" "${values[2]}"
        fi
    done
done

# The table: one row per figure and scale, the median of each build, and their ratio.
describe() {
    case $1 in
    first) echo "start to the first picture (ms, sound: $audio_driver)" ;;
    first_unreachable_sound) echo "start to the first picture (ms, sound server unreachable)" ;;
    idle_game) echo "idle after the opening: game CPU (% of a core)" ;;
    idle_x) echo "idle after the opening: X server CPU (%)" ;;
    idle_wakeups) echo "idle after the opening: game wake-ups per second" ;;
    idle_game_pulse) echo "idle, real sound driver (pulseaudio, null sink): game CPU (%)" ;;
    idle_wakeups_pulse) echo "idle, real sound driver (pulseaudio, null sink): wake-ups per second" ;;
    play_game) echo "game with nine enemies: game CPU (%)" ;;
    play_x) echo "game with nine enemies: X server CPU (%)" ;;
    play_wakeups) echo "game with nine enemies: game wake-ups per second" ;;
    peak_kb) echo "peak resident memory (kB)" ;;
    esac
}
header="| figure | scale |"
for index in "${!games[@]}"; do header+=" $(basename "$(dirname "${games[$index]}")") |"; done
((${#games[@]} == 2)) && header+=" ratio |"
echo
echo "medians of $rounds runs; idle over ${idle_seconds} s, play over ${game_seconds} s (level $nine)"
echo "$header"
echo "|---|---|$(printf -- '---|%.0s' "${games[@]}")$( ((${#games[@]} == 2)) && echo '---|')"
for figure in first first_unreachable_sound idle_game idle_x idle_wakeups idle_game_pulse \
    idle_wakeups_pulse play_game play_x play_wakeups peak_kb; do
    for scale in 1 2; do
        [[ -d $work/results/$figure@$scale ]] || continue
        row="| $(describe "$figure") | ${scale}x |"
        medians=()
        for index in "${!games[@]}"; do
            medians+=("$(median <"$work/results/$figure@$scale/$index")")
            row+=" ${medians[-1]} |"
        done
        if ((${#games[@]} == 2)); then
            row+=" $(ratio "${medians[0]}" "${medians[1]}") |"
        fi
        echo "$row"
    done
done
# Play CPU of game and X server together, the figure the targets name.
for scale in 1 2; do
    row="| game with nine enemies: game + X server CPU (%) | ${scale}x |"
    sums=()
    for index in "${!games[@]}"; do
        sums+=("$(paste "$work/results/play_game@$scale/$index" "$work/results/play_x@$scale/$index" | awk '{ print $1 + $2 }' | median)")
        row+=" ${sums[-1]} |"
    done
    if ((${#games[@]} == 2)); then
        row+=" $(ratio "${sums[0]}" "${sums[1]}") |"
    fi
    echo "$row"
done
