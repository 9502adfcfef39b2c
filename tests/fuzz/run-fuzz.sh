#!/usr/bin/env bash
# Configures and builds the levels file fuzzer with clang in build-fuzz/, then fuzzes for the
# given number of seconds (default 60) on a copy of the seed corpus and the shipped levels file.
#
#   tests/fuzz/run-fuzz.sh [SECONDS] [more libFuzzer options...]
#
# A crash leaves its input as build-fuzz/crash-* and ends the script with an error.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true

. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVOK_FUZZ=ON -DZARVOK_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target zarvok_levels_fuzzer

corpus=build-fuzz/fuzz-corpus
mkdir -p "$corpus"
cp tests/fuzz/corpus/* "$corpus/"
cp "data/ZARVOK!.TXT" "$corpus/shipped.txt"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/sanitizer/lsan.supp" \
    build-fuzz/tests/fuzz/zarvok_levels_fuzzer -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=4096 -max_len=8192 -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/" \
    "$@" "$corpus"
