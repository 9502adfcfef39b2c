#!/usr/bin/env bash
# Builds the page and runs its tests: the pure logic under node and the lint of the page's script
# (ctest), then the page in a real headless Chromium. The desktop game is built too
# (build-desktop, shared with the Windows tests): a replay downloaded from the page must verify
# there. Skips, saying so, only when Debian's emscripten cannot be installed here.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. scripts/packages.sh
# shellcheck disable=SC2086
if ! (ensure_packages $WEB_PACKAGES $WEB_TEST_PACKAGES); then
    echo "SKIPPED: the web build and its browser tests (Debian's emscripten, chromium," \
        "chromium-driver or python3-selenium cannot be installed here)"
    exit 0
fi
build_desktop_game
./web.sh --build-only -DZARVOK_WERROR=ON
# The linter of the page's script (the web_lint test), as package-lock.json pins it.
# shellcheck disable=SC2086
command -v npm >/dev/null || ensure_packages $WEB_LINT_PACKAGES
npm ci --no-audit --no-fund
ctest --test-dir build-web --output-on-failure
# Debian's selenium belongs to Debian's python3, not to another python first on the PATH.
ZARVOK_WEB_BUILD="$PWD/build-web" ZARVOK_DESKTOP_BUILD="$PWD/$DESKTOP_BUILD_DIR" \
    /usr/bin/python3 -m unittest discover -s tests/backends/web -p 'test_*.py' -v
