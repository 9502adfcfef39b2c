#!/bin/sh
# check_install_tree.sh BUILD_DIR: installs the build with prefix /usr into a temporary DESTDIR
# whose path has a space in it, and checks the tree: exactly the expected files, modes, data,
# desktop entry, AppStream metainfo, icons and the launcher.
set -eu
. "$(dirname -- "$0")/common.sh"

build=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zarvok install.XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT

destdir="$WORK/dest dir"
if ! DESTDIR="$destdir" "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log" >&2
    fail "cmake --install failed"
    finish
fi
check_tree "$destdir/usr"
finish
