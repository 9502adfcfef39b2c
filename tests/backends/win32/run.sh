#!/usr/bin/env bash
# The Windows game's tests on Linux: cross-builds it (windows.sh), runs the unit tests under Wine
# and the end-to-end tests on zarvok.exe under Wine on a private Xvfb, and checks that its data
# files are the desktop build's. The desktop game is built too (build-desktop, shared with the
# page's tests): a replay it records in its window must verify on Windows. Skips with a clear
# message only when the packages cannot be installed. Prints how long each step takes.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. scripts/packages.sh

BUILD_DIR=build-win
E2E_BUILD_DIR=build-wine-e2e
export WINEPREFIX=$PWD/$BUILD_DIR/wine
export WINEDEBUG=-all

# shellcheck disable=SC2086
if ! (ensure_packages $WINDOWS_PACKAGES $WINDOWS_TEST_PACKAGES); then
    echo "SKIPPED: the Windows tests need Debian's mingw-w64 and Wine packages, which cannot be" \
        "installed here" >&2
    exit 0
fi

step() {
    local name=$1
    shift
    local start=$SECONDS
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

# The prefix and a wineserver kept alive for the whole run: each start of a Windows program then
# costs a fraction of a second instead of the seconds a cold Wine takes.
# Wine's desktop process (explorer.exe) lives on the X display of the program that started it,
# dies with that display and leaves a few seconds after the last program ends. Each test has an
# Xvfb of its own, so the next test's game would meet a desktop whose process is gone or going:
# Wine then waits up to ten seconds at its start, and cannot hand the foreground to the desktop
# when the game's window loses the X focus, so the game is never deactivated. The desktop
# therefore gets an X server of its own for the whole run, of the unit tests' screen size (the
# size Wine gives programs), and a console program that waits there on a pipe nobody writes to
# keeps it from leaving.
WINE_DESKTOP_XVFB=
start_wine_desktop_display() {
    local ready
    ready=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    WINE_DESKTOP_XVFB=$!
    for _ in $(seq 100); do
        [ -s "$ready" ] && break
        sleep 0.1
    done
    WINE_DESKTOP_DISPLAY=:$(head -n 1 "$ready")
    rm -f "$ready"
    [ "$WINE_DESKTOP_DISPLAY" != : ] || { echo "Xvfb did not start for Wine's desktop" >&2; exit 1; }
}
warm_wine() {
    mkdir -p "$WINEPREFIX"
    start_wine_desktop_display
    wineserver -p 2>/dev/null || true # fails only when one runs already
    DISPLAY=$WINE_DESKTOP_DISPLAY wineboot -i >/dev/null 2>&1 || true
    exec {WINE_DESKTOP_KEEPER}> >(DISPLAY=$WINE_DESKTOP_DISPLAY exec wine cmd.exe >/dev/null 2>&1)
}
stop_wine() {
    [ -z "${WINE_DESKTOP_KEEPER:-}" ] || exec {WINE_DESKTOP_KEEPER}>&-
    wineserver -k 2>/dev/null || true
    [ -z "$WINE_DESKTOP_XVFB" ] || kill "$WINE_DESKTOP_XVFB" 2>/dev/null || true
}
trap stop_wine EXIT

step "desktop build" build_desktop_game
step "Wine prefix" warm_wine
step "cross-build, zip and installer" ./windows.sh -DZARVOK_WERROR=ON -DZARVOK_TESTS=ON
# The window's own tests open windows: Wine shows them on a private Xvfb.
step "unit tests under Wine" xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$BUILD_DIR" --output-on-failure

# The data files are the same bytes as the desktop build's.
for file in "$BUILD_DIR"/game/*.bmp "$BUILD_DIR"/game/*.WAV "$BUILD_DIR/game/ZARVOK!.TXT"; do
    cmp "$file" "$DESKTOP_BUILD_DIR/game/$(basename "$file")"
done
echo "== the data files are the desktop build's"

# Tests that the Windows game cannot pass under Wine on a bare Xvfb for reasons of the platform,
# not of the game:
# - SIGTERM: Wine ends a program on a signal without its exit status (the command line's full
#   screen and scale, WindowManagerTest, end that way; the Windows unit tests open the window
#   with those options);
# - ending within a second by Esc, the close button or the focus lost: with no window manager to
#   answer, Wine waits two seconds for the destroyed window's X window to be withdrawn (the
#   program then ends with status 0; the ends after the opening still run here, and
#   WindowsGameTest checks Alt+Enter with Esc ending the program);
# - an error box taking the keyboard by itself: with no window manager, Wine gives a new window
#   (the MessageBox) no X focus. The boxes run under Openbox instead (UnderOpenboxTest and
#   WindowsGameTest's BoxAftermathTest and WineUnderOpenboxTest);
# - the frame placed at 241, 118: under a window manager the X frame is the manager's, a few
#   pixels narrower than the Windows frame that Wine places there;
# - a 16-bit display: the desktop build's fallback to SDL's window surface;
# - the missing-sound message names the path as Windows writes it (Z:\...), not the Linux one;
# - without a display Wine itself reports the fault, not the game;
# - the audio device test picks SDL's driver through SDL_AUDIODRIVER;
# - uncovering: Wine (as Windows with its compositor) restores a covered window from its own copy
#   and sends no WM_PAINT;
# - scaling by a resize from outside: Wine takes the screen's size from its desktop's X server
#   (1280 by 1024, above), not from the test's, and never makes a window larger than that screen,
#   so the picture is centred in a smaller client area than the X window shows; for the same
#   reason full screen on the 2000 by 1200 screen of the desktop's full-screen test fills the
#   desktop's screen (the Windows unit tests check F11 and Alt+Enter against the screen Wine
#   knows);
# - what only the desktop (SDL) build has: the no-display and offscreen drivers, and the picture
#   saved at exit for comparison (ZARVOK_SAVE_PICTURE).
DESKTOP_ONLY_TESTS=(
    'Moments/ExitTest.*Sigterm' 'Moments/ExitTest.*CloseButton' 'Moments/ExitTest.*/IdleEsc'
    'Moments/ExitTest.*/IdleFocusLost' 'Moments/ExitTest.*/GameFocusLost'
    'Moments/ExitTest.*/BoxEsc' 'Ways/BoxClosingTest.*' GameWindowTest.AltEnterNeverReachesTheGame
    GameWindowTest.AnErrorShowsInABoxAndOnStderrAndTheGameGoesOn
    GameWindowTest.WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysSilently
    GameWindowTest.UncoveringTheWindowRepaintsItFromTheLevelsFile
    GameWindowTest.AMissingLevelsFileAtStartUpShowsItsBoxWhichEnterDismisses
    GameWindowTest.TheIdleLevelChangeWithTheFileGoneShowsOneBoxAndTheGameStaysIdle
    GameWindowTest.TwoBoxesInARowLeaveTheProgramRunning
    UnderOpenboxTest.TheWindowWithItsFrameIsPlacedInsideTheScreen
    'GameWithoutDisplayTest.*' 'Drivers/GameWithoutDisplayTest.*' 'GameOffscreenTest.*'
    'Sizes/ScaledWindowTest.*' 'Scales/ShownPictureTest.*' 'SixteenBitDisplayTest.*'
    ChallengeWindowTest.TheRunEndsOnItsVictoryOrWhereEscStopsIt
    'WindowManagerTest.*' 'Keys/FullscreenTest.*'
)
WINE_FILTER="-$(IFS=:; echo "${DESKTOP_ONLY_TESTS[*]}")"
build_e2e() {
    cmake -S tests/e2e/win32 -B "$E2E_BUILD_DIR" -DZARVOK_WIN_BUILD_DIR="$PWD/$BUILD_DIR" \
        -DZARVOK_DESKTOP_BUILD_DIR="$PWD/$DESKTOP_BUILD_DIR" -DZARVOK_WINE_PREFIX="$WINEPREFIX" \
        >/dev/null
    cmake --build "$E2E_BUILD_DIR" -j2
}
step "end-to-end build" build_e2e
step "end-to-end tests under Wine" "$E2E_BUILD_DIR/zarvok_wine_tests" --gtest_filter="$WINE_FILTER"
