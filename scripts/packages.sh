# Debian packages the game needs, and a function that installs the missing ones.
# Sourced by play.sh, test.sh, .ci/run and the scripts that need tools.

# What the game needs at run time: packaging/runtime-packages.txt, which the .deb's Depends and
# its test read too. An entry "a | b" becomes "a|b": installed when either is, else a is.
RUNTIME_PACKAGES=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' \
    "$(dirname "${BASH_SOURCE[0]}")/../packaging/runtime-packages.txt" | tr '\n' ' ')
BUILD_PACKAGES="$RUNTIME_PACKAGES cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev zlib1g-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xdotool x11-utils clang libclang-rt-14-dev imagemagick desktop-file-utils appstream dpkg-dev file pngcheck openbox lintian"
# What scripts/fresh-machine.sh needs on the host to make a clean Debian system.
FRESH_MACHINE_PACKAGES="debootstrap debian-archive-keyring git"
# The Windows cross-build and its tests under Wine (windows.sh, tests/backends/win32/run.sh); the
# PNG writer of the generators links mingw-w64's zlib.
WINDOWS_PACKAGES="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev googletest wine wine64 zip unzip wixl msitools"
# The panel's texts are laid out for Liberation Sans: Wine draws the game's Arial with it, and the
# page asks the browser for it first. The tests of both measure those texts.
TEXT_TEST_PACKAGES="fonts-liberation2"
WINDOWS_TEST_PACKAGES="$TEXT_TEST_PACKAGES libgtest-dev libx11-dev xvfb xdotool openbox pkg-config g++"
# The browser build (web.sh: esbuild bundles the page's script; Debian's Emscripten has no zlib,
# so the PNG generator is built with g++ against zlib1g-dev) and its tests in headless Chromium
# (tests/backends/web/run.sh). The tests lint the page's script with ESLint from npm (package-lock.json):
# they install Debian's npm only where node came without one (NodeSource's has its own).
WEB_PACKAGES="cmake make python3 emscripten esbuild g++ zlib1g-dev"
WEB_LINT_PACKAGES="npm"
WEB_TEST_PACKAGES="$TEXT_TEST_PACKAGES chromium chromium-driver python3-selenium"

# ensure_packages PKG...: installs what is missing (as root), or prints the exact command.
# PKG may be "a|b": satisfied by either, and a is the one installed.
ensure_packages() {
    local missing=() entry alternative found
    for entry in "$@"; do
        found=
        for alternative in ${entry//|/ }; do
            if dpkg-query -W -f='${Status}' "$alternative" 2>/dev/null |
                grep -q "install ok installed"; then
                found=1
                break
            fi
        done
        [ -n "$found" ] || missing+=("${entry%%|*}")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Zarvok! needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        echo "then run this command again." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build DIR [CMAKE OPTIONS...]: configures and builds the game and its tests.
build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j"$(nproc)"
}

# The desktop game alone, without its tests: the page's and the Windows tests check with it that
# the replays they record verify on the desktop and back. Whichever of them runs second reuses it.
DESKTOP_BUILD_DIR=build-desktop
# build_desktop_game: installs what the desktop build needs, then builds zarvok and its data files
# into $DESKTOP_BUILD_DIR/game.
build_desktop_game() {
    # shellcheck disable=SC2086
    ensure_packages $BUILD_PACKAGES
    cmake -S . -B "$DESKTOP_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_WERROR=ON \
        -DZARVOK_TESTS=OFF >/dev/null
    cmake --build "$DESKTOP_BUILD_DIR" -j"$(nproc)" --target zarvok
}
