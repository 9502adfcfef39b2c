#!/usr/bin/env bash
# Configures and builds the fuzzers with clang in build-fuzz/ (or $ZARVOK_FUZZ_BUILD_DIR), then
# fuzzes the levels file for the given number of seconds (default 60) on a copy of its seed corpus
# and the shipped levels file, and the replay file for half as long on a copy of its own seeds
# and the golden replays, and level codes and challenge codes for half as long each on their seeds
# (the levels seeds too for level codes).
#
#   tests/fuzz/run-fuzz.sh [SECONDS] [more libFuzzer options...]
#
# A crash leaves its input as BUILD_DIR/crash-* (levels), BUILD_DIR/replay-crash-* (replay) or
# BUILD_DIR/share-crash-* (level codes) or BUILD_DIR/run-crash-* (challenge codes); every fuzzer runs, and the script ends with an error when
# one found one.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
build=${ZARVOK_FUZZ_BUILD_DIR:-build-fuzz}

. scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARVOK_FUZZ=ON -DZARVOK_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok_levels_fuzzer zarvok_replay_fuzzer \
    zarvok_share_code_fuzzer zarvok_run_code_fuzzer

# fresh_corpus NAME SOURCE...: a new copy of the seed files in $build/NAME, printed as a full
# path (a fuzzer that plays the game works in the game's folder).
fresh_corpus() {
    local corpus=$build/$1
    shift
    mkdir -p "$corpus"
    cp "$@" "$corpus/"
    case $corpus in
    /*) echo "$corpus" ;;
    *) echo "$PWD/$corpus" ;;
    esac
}

# fuzz FUZZER SECONDS ARTIFACT_PREFIX CORPUS [options...]
fuzz() {
    local fuzzer=$1 time=$2 prefix=$3 corpus=$4
    shift 4
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/sanitizer/lsan.supp" \
        "$build/tests/fuzz/$fuzzer" -max_total_time="$time" -timeout=30 -rss_limit_mb=4096 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$prefix" "$@" "$corpus"
}

levels_corpus=$(fresh_corpus fuzz-corpus tests/fuzz/corpus/*)
cp "data/ZARVOK!.TXT" "$levels_corpus/shipped.txt"
replay_corpus=$(fresh_corpus replay-fuzz-corpus tests/fuzz/replay-corpus/*)
# The golden replays too: whole games, written by the game itself.
if [ -d tests/replays ]; then cp tests/replays/*.txt "$replay_corpus/"; fi

share_corpus=$(fresh_corpus share-fuzz-corpus tests/fuzz/share-corpus/* tests/fuzz/corpus/*)
cp "data/ZARVOK!.TXT" "$share_corpus/shipped.txt"

run_corpus=$(fresh_corpus run-fuzz-corpus tests/fuzz/run-corpus/*)

failed=0
fuzz zarvok_levels_fuzzer "$seconds" "$PWD/$build/" "$levels_corpus" "$@" || failed=1
replay_seconds=$(((seconds + 1) / 2))
fuzz zarvok_replay_fuzzer "$replay_seconds" "$PWD/$build/replay-" "$replay_corpus" "$@" || failed=1
fuzz zarvok_share_code_fuzzer "$replay_seconds" "$PWD/$build/share-" "$share_corpus" "$@" || failed=1
fuzz zarvok_run_code_fuzzer "$replay_seconds" "$PWD/$build/run-" "$run_corpus" "$@" || failed=1
if [ "$failed" -ne 0 ]; then
    echo "A fuzzer failed; a crash leaves its input in $build/ (crash-*, replay-crash-*, share-crash-* or run-crash-*)." >&2
    exit 1
fi
