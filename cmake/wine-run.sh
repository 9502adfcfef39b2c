#!/bin/sh
# Runs a Windows program under Wine for the cross build: quiet, and in a Wine prefix of its own
# (WINEPREFIX, or one under /tmp) so it never depends on ~/.wine. The first run makes the prefix.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/zarvok-wine-$(id -u)}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
