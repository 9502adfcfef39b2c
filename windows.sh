#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows game with mingw-w64 into build-win/ and packs
# it twice: build-win/zarvok-windows.zip, one folder with zarvok.exe (no DLLs needed), the levels
# file, the eight pictures, the three sounds, a README.txt and the licence; and
# build-win/zarvok-windows.msi, an installer of the same files for the current user (no
# administrator rights). The build's generators run under Wine. The unit tests are built only when
# asked for: ZARVOK_WIN_TESTS=1, or -DZARVOK_TESTS=ON among the arguments, which go to cmake after
# the script's own options.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $WINDOWS_PACKAGES

BUILD_DIR=${ZARVOK_WIN_BUILD_DIR:-build-win}
export WINEPREFIX=${WINEPREFIX:-$PWD/$BUILD_DIR/wine}
export WINEDEBUG=${WINEDEBUG:--all}
TESTS=OFF
[ "${ZARVOK_WIN_TESTS:-0}" = 1 ] && TESTS=ON
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DZARVOK_BACKEND=win32 -DCMAKE_BUILD_TYPE=Release -DZARVOK_TESTS="$TESTS" "$@"
cmake --build "$BUILD_DIR" -j2
BUILD_PATH=$(cd "$BUILD_DIR" && pwd)

# The zip: one folder, "Zarvok", with everything the game reads beside the executable.
GAME_DIR=$BUILD_DIR/game
PACK_DIR=$BUILD_DIR/pack/Zarvok
rm -rf "$BUILD_DIR/pack"
mkdir -p "$PACK_DIR"
cp "$GAME_DIR/zarvok.exe" "$PACK_DIR/"
for name in pk01 pk02 pk03 pk04 pp01 pp02 pp03 pp04; do cp "$GAME_DIR/$name.bmp" "$PACK_DIR/"; done
for name in BOMB ARROW CLICK; do cp "$GAME_DIR/$name.WAV" "$PACK_DIR/"; done
# Text files with Windows line ends, so that Notepad on any Windows shows them as written (a line
# that ends in CR LF already keeps one CR).
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf "$GAME_DIR/ZARVOK!.TXT" "$PACK_DIR/ZARVOK!.TXT"
crlf backends/win32/README.txt "$PACK_DIR/README.txt"
crlf LICENSE "$PACK_DIR/LICENSE.txt"
# Each package is written beside its final name and renamed: it is there whole or not at all.
ZIP=$BUILD_PATH/zarvok-windows.zip
rm -f "$ZIP.part"
(cd "$BUILD_DIR/pack" && zip -q -X -r "$ZIP.part" Zarvok)
mv -f "$ZIP.part" "$ZIP"

# The installer: the same folder, from the source CMake filled in, whose paths start in the build
# folder.
MSI=$BUILD_PATH/zarvok-windows.msi
rm -f "$MSI.part"
(cd "$BUILD_DIR" && wixl --arch x64 --define SourceDir=pack/Zarvok --output "$MSI.part" zarvok.wxs)
mv -f "$MSI.part" "$MSI"

echo "Packed $BUILD_DIR/zarvok-windows.zip"
echo "Packed $BUILD_DIR/zarvok-windows.msi"
