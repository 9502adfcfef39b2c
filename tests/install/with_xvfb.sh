#!/bin/sh
# with_xvfb.sh DPI WIDTHxHEIGHT COMMAND [ARGUMENT...]: runs the command with DISPLAY set to a
# private Xvfb whose screen has that size and reports that many dots per inch, and ends the
# server afterwards. Exits with the command's status.
set -eu
dpi=$1
screen=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/zarvok-xvfb.XXXXXX")
server=
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || :; fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

Xvfb -displayfd 3 -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
# Xvfb writes its display number once it takes connections; wait up to 20 seconds.
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "with_xvfb.sh: Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
status=0
DISPLAY=":$(head -n 1 "$work/display")" "$@" || status=$?
exit "$status"
