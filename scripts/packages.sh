# Debian packages the game needs, and a function that installs the missing ones.
# Sourced by play.sh, test.sh and .ci/run.

BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fontconfig fonts-liberation2"
# The Windows cross-build and its tests under Wine (windows.sh, tests/win32/run.sh).
WINDOWS_PACKAGES="cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 zip"
TEST_PACKAGES="libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool x11-utils clang libclang-rt-14-dev imagemagick desktop-file-utils appstream dpkg-dev file pngcheck openbox lintian"
# The browser build (web.sh) and its tests in headless Chromium (tests/web/run.sh).
WEB_PACKAGES="cmake make python3 emscripten"
WEB_TEST_PACKAGES="chromium chromium-driver python3-selenium"

# ensure_packages PKG...: installs what is missing (as root), or prints the exact command.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Zarvok! needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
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
