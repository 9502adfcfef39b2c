#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
build build -DZARVOK_WERROR=ON -DZARVOK_TESTS=ON
ctest --test-dir build --no-tests=error --output-on-failure --timeout 600 -j2
