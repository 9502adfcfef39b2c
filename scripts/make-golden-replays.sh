#!/usr/bin/env bash
# Records the golden replays of tests/replays again, through the form's loop on the headless
# backend (after a change that changes what the game draws or asks for). Builds the unit tests
# in build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target zarvok_unit_tests -j"$(nproc)"
ZARVOK_MAKE_GOLDEN_REPLAYS="$PWD/tests/replays" \
    build/tests/zarvok_unit_tests --gtest_filter='GoldenReplayMaker.*'
