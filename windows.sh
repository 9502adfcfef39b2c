#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows game with mingw-w64 into build-win/ and packs
# build-win/zarvok-windows.zip: zarvok.exe (no DLLs needed), the levels file, the eight pictures, the three
# sounds, a README.txt and the licence. The build's generators run under Wine.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $WINDOWS_PACKAGES

BUILD_DIR=${ZARVOK_WIN_BUILD_DIR:-build-win}
export WINEPREFIX=${WINEPREFIX:-$PWD/$BUILD_DIR/wine}
export WINEDEBUG=${WINEDEBUG:--all}
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DZARVOK_BACKEND=win32 -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$BUILD_DIR" -j2

# The zip: one folder, "Zarvok", with everything the game reads beside the executable.
GAME_DIR=$BUILD_DIR/game
PACK_DIR=$BUILD_DIR/pack/Zarvok
rm -rf "$BUILD_DIR/pack"
mkdir -p "$PACK_DIR"
cp "$GAME_DIR/zarvok.exe" "$GAME_DIR/ZARVOK!.TXT" "$PACK_DIR/"
for name in pk01 pk02 pk03 pk04 pp01 pp02 pp03 pp04; do cp "$GAME_DIR/$name.bmp" "$PACK_DIR/"; done
for name in BOMB ARROW CLICK; do cp "$GAME_DIR/$name.WAV" "$PACK_DIR/"; done
# Text files with Windows line ends, so that Notepad on any Windows shows them as written.
sed 's/$/\r/' platform/win32/README.txt >"$PACK_DIR/README.txt"
sed 's/$/\r/' LICENSE >"$PACK_DIR/LICENSE.txt"
ZIP=$PWD/$BUILD_DIR/zarvok-windows.zip
rm -f "$ZIP"
(cd "$BUILD_DIR/pack" && zip -q -X -r "$ZIP" Zarvok)
echo "Packed $BUILD_DIR/zarvok-windows.zip"
