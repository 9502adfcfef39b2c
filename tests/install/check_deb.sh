#!/bin/sh
# check_deb.sh BUILD_DIR: builds the .deb with `cpack -G DEB` and checks its control fields and
# listing with dpkg-deb, the tree it unpacks to with the install-tree checks, and that lintian
# finds no error in it.
set -eu
. "$(dirname -- "$0")/common.sh"
# Debian keeps the commands of games in /usr/games.
BINDIR=games

build=$1
: "${RUNTIME_PACKAGES_FILE:?}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zarvok-deb.XXXXXX")
trap 'rm -rf -- "$WORK"' EXIT

if ! "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log" >&2
    fail "cpack failed"
    finish
fi
arch=$(dpkg --print-architecture)
deb=$WORK/out/zarvok_${VERSION}_$arch.deb
if [ ! -f "$deb" ]; then
    fail "cpack made no $(basename -- "$deb"):"
    ls "$WORK/out" >&2
    finish
fi

field() {
    dpkg-deb -f "$deb" "$1"
}

check_control() {
    for pair in "Package=zarvok" "Version=$VERSION" "Architecture=$arch" "Section=games" \
        "Priority=optional"; do
        value=$(field "${pair%%=*}")
        [ "$value" = "${pair#*=}" ] || fail "${pair%%=*} is \"$value\", not \"${pair#*=}\""
    done
    [ -n "$(field Maintainer)" ] || fail "the package has no Maintainer"
    [ -n "$(field Description)" ] || fail "the package has no Description"
    # Depends, split at the commas into its entries.
    depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//')
    # Every entry of the run-time packages file, a single package with or without a version,
    # an alternative exactly as written.
    grep -v '^#' "$RUNTIME_PACKAGES_FILE" | while IFS= read -r entry; do
        [ -n "$entry" ] || continue
        case $entry in
        *"|"*) printf '%s\n' "$depends" | grep -qxF "$entry" ;;
        *) printf '%s\n' "$depends" | grep -qE "^$entry( \(|\$)" ;;
        esac || echo "Depends has no \"$entry\": $(field Depends)"
    done >"$WORK/missing-depends"
    [ ! -s "$WORK/missing-depends" ] || fail "$(cat "$WORK/missing-depends")"
    dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the control file"
}

# Every file belongs to root; the launcher and the game are rwxr-xr-x, the rest rw-r--r--.
check_listing() {
    dpkg-deb -c "$deb" >"$WORK/listing.txt"
    awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$WORK/listing.txt" | check_file_list
    awk '$2 != "root/root" { print "owner of " $6 " is " $2 }' "$WORK/listing.txt" >"$WORK/owners"
    [ ! -s "$WORK/owners" ] || fail "$(cat "$WORK/owners")"
    while read -r mode _owner _size _date _time path; do
        case $mode in d*) continue ;; esac
        case ${path#./usr/} in
        "$BINDIR/zarvok" | "$LIBEXECDIR/zarvok/zarvok") want=-rwxr-xr-x ;;
        *) want=-rw-r--r-- ;;
        esac
        [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
    done <"$WORK/listing.txt"
}

# lintian, Debian's own package checker, reports no error.
check_lintian() {
    if ! command -v lintian >/dev/null 2>&1; then
        fail "lintian is not installed"
        return
    fi
    if ! lintian --fail-on error --info "$deb" >"$WORK/lintian.txt" 2>&1; then
        fail "lintian finds errors in the package:"
        cat "$WORK/lintian.txt" >&2
    fi
}

check_control
check_listing
check_lintian
dpkg-deb -x "$deb" "$WORK/root"
case $(file -b "$WORK/root/usr/$LIBEXECDIR/zarvok/zarvok") in
*", stripped"*) ;;
*) fail "the packaged game is not stripped" ;;
esac
check_tree "$WORK/root/usr"
finish
