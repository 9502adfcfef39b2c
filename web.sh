#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser into build-web/ and serves the page's
# files alone, gathered in build-web/site/ (index.html, its .js and .wasm, index.data with the
# game's files, the icons, the web app manifest and the service worker), on
# http://127.0.0.1:8000/. build-web/site/ is also the folder to upload to a static host.
#   ./web.sh              build and serve (PORT=8080 ./web.sh serves on another port)
#   ./web.sh --build-only [CMAKE OPTIONS...]   build only (the tests add -DZARVOK_WERROR=ON)
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $WEB_PACKAGES

# Debian's Emscripten finds its JavaScript modules here and works offline with its own prebuilt
# system libraries.
export NODE_PATH=/usr/share/nodejs
serve=1
if [ "${1:-}" = "--build-only" ]; then
    serve=0
    shift
fi
emcmake cmake -S . -B build-web -DZARVOK_BACKEND=web -DCMAKE_BUILD_TYPE=MinSizeRel "$@"
cmake --build build-web -j"$(nproc)"

[ "$serve" = 1 ] || exit 0
port=${PORT:-8000}
echo "Zarvok! in your browser: http://127.0.0.1:$port/ (serving build-web/site/)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
