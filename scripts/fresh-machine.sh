#!/usr/bin/env bash
# Proves the README's two commands on a machine that has nothing else: makes a minimal Debian 12
# system (debootstrap --variant=minbase bookworm) in a scratch folder, copies the committed tree
# and ../shared into it side by side, and there runs ./test.sh (every test must pass), then
# ./play.sh under an Xvfb of that system until the game's window opens, then ends the game with
# SIGTERM and expects a clean exit. Prints how long each stage took.
#
#   scripts/fresh-machine.sh            (as root)
#
# The mirror is the host's own (its apt sources), or ZARVOK_MIRROR. The fresh base is kept as a
# tarball under ZARVOK_FRESH_CACHE (default /tmp/zarvok-fresh-cache), one per mirror, so later
# runs unpack it instead of downloading it. ZARVOK_FRESH_KEEP=1 keeps the system for a look.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
repo_name=$(basename "$repo")
shared=$(cd .. && pwd)/shared
. scripts/packages.sh

SUITE=bookworm
CAPTION="Zarvok!  Vastel "
WINDOW_TIMEOUT=${ZARVOK_WINDOW_TIMEOUT:-120}
CACHE=${ZARVOK_FRESH_CACHE:-/tmp/zarvok-fresh-cache}

die() {
    echo "fresh-machine: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, mounts and chroot)"
[ -d "$shared" ] || die "no shared folder beside the repository at $shared"

# ---- timing -------------------------------------------------------------------------------
STAGE_NAME=
STAGE_START=
TIMINGS=()
stage() {
    stage_end
    STAGE_NAME=$1
    STAGE_START=$(date +%s)
    echo "==== fresh-machine: $STAGE_NAME"
}
stage_end() {
    [ -n "$STAGE_NAME" ] || return 0
    local took=$(($(date +%s) - STAGE_START))
    TIMINGS+=("$(printf '%-34s %5d s' "$STAGE_NAME" "$took")")
    echo "==== fresh-machine: $STAGE_NAME took ${took} s"
    STAGE_NAME=
}
print_timings() {
    stage_end
    echo "==== fresh-machine: stage times"
    printf '  %s\n' "${TIMINGS[@]}"
}

# ---- the mirror ---------------------------------------------------------------------------
# Prints "URI SUITE" for every Debian source of the host: one-line .list entries and deb822
# .sources stanzas, binary ("deb") entries only.
host_sources() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # deb [options] URI SUITE COMPONENTS...
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" { print $2, $3 }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush() {
                if (enabled && types ~ /(^| )deb( |$)/)
                    for (u = 1; u <= nuris; u++)
                        for (s = 1; s <= nsuites; s++) print uris[u], suites[s]
                types = ""; nuris = 0; nsuites = 0; enabled = 1
            }
            BEGIN { enabled = 1 }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                key = tolower($1); sub(/:$/, "", key)
                if (key == "types") { $1 = ""; types = $0 }
                else if (key == "uris") nuris = split(substr($0, index($0, ":") + 1), uris, " ")
                else if (key == "suites") nsuites = split(substr($0, index($0, ":") + 1), suites, " ")
                else if (key == "enabled" && tolower($2) == "no") enabled = 0
            }
            END { flush() }' "$file"
    done
}

# The first host source of the plain suite (not -updates or -security).
find_mirror() {
    if [ -n "${ZARVOK_MIRROR:-}" ]; then
        echo "$ZARVOK_MIRROR"
        return
    fi
    host_sources | awk -v suite="$SUITE" '$2 == suite { print $1; exit }'
}

# The apt sources of the fresh system: the suite, its updates and, where the host has one, its
# security archive, as a fresh Debian 12 machine has them.
write_chroot_sources() {
    local security
    security=$(host_sources | awk -v suite="$SUITE-security" '$2 == suite { print $1; exit }')
    {
        echo "deb $MIRROR $SUITE main"
        echo "deb $MIRROR $SUITE-updates main"
        [ -z "$security" ] || echo "deb $security $SUITE-security main"
    } >"$ROOT/etc/apt/sources.list"
}

# Fails with a clear message when the mirror's host does not answer.
check_mirror_reachable() {
    local rest host port
    rest=${MIRROR#*://}
    host=${rest%%/*}
    case $MIRROR in https://*) port=443 ;; *) port=80 ;; esac
    case $host in *:*) port=${host##*:} host=${host%:*} ;; esac
    timeout 20 bash -c "exec 3<>/dev/tcp/$host/$port" 2>/dev/null ||
        die "cannot make the fresh system: the package mirror $MIRROR ($host:$port) is not reachable"
}

# ---- mounts and clean-up ------------------------------------------------------------------
ROOT=
MOUNTS=()
mount_in_root() {
    local target=$ROOT$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    MOUNTS+=("$target")
}

# Ends every process still running inside the fresh system (by its id), then unmounts what
# this script mounted, innermost first, and removes the system unless asked to keep it.
cleanup() {
    local status=$?
    set +e
    [ -n "$ROOT" ] || exit "$status"
    end_processes_in_root TERM
    sleep 1
    end_processes_in_root KILL
    local i
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" ||
            echo "fresh-machine: could not unmount ${MOUNTS[i]}" >&2
    done
    if grep -qF " $ROOT/" /proc/self/mounts; then
        echo "fresh-machine: mounts remain under $ROOT; leaving it in place" >&2
    elif [ "${ZARVOK_FRESH_KEEP:-0}" = 1 ]; then
        echo "fresh-machine: the fresh system stays at $ROOT"
    else
        rm -rf --one-file-system -- "$ROOT"
    fi
    if [ ${#TIMINGS[@]} -ne 0 ] || [ -n "$STAGE_NAME" ]; then print_timings; fi
    if [ "$status" -eq 0 ]; then
        echo "fresh-machine: PASSED"
    else
        echo "fresh-machine: FAILED (status $status)" >&2
    fi
    exit "$status"
}

end_processes_in_root() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$ROOT" ] && kill -s "$1" "${proc#/proc/}" 2>/dev/null
    done
    return 0
}

# Runs IN_ROOT_COMMAND in the fresh system as root, with a clean environment and the given
# variables, in the repository.
# shellcheck disable=SC2120
in_root() {
    (exec_in_root "$@")
}

# The same in place of the calling shell, so that a background job's id is the command's own.
exec_in_root() {
    exec chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@" /bin/bash -c "cd /work/$repo_name && $IN_ROOT_COMMAND"
}

# ---- stages -------------------------------------------------------------------------------
make_base() {
    local tarball=$1
    if [ -s "$tarball" ]; then
        echo "unpacking the cached base $tarball"
        tar -xzf "$tarball" -C "$ROOT" --numeric-owner
        return
    fi
    check_mirror_reachable
    echo "debootstrap --variant=minbase $SUITE from $MIRROR"
    if ! debootstrap --variant=minbase "$SUITE" "$ROOT" "$MIRROR" >"$ROOT.debootstrap.log" 2>&1; then
        tail -n 20 "$ROOT.debootstrap.log" >&2
        rm -f "$ROOT.debootstrap.log"
        die "cannot make the fresh system: debootstrap from $MIRROR failed (is the package registry reachable?)"
    fi
    rm -f "$ROOT.debootstrap.log"
    apt-get -o Dir="$ROOT" clean 2>/dev/null || rm -f "$ROOT"/var/cache/apt/archives/*.deb
    mkdir -p "$CACHE"
    tar -czf "$tarball.partial" -C "$ROOT" --numeric-owner .
    mv "$tarball.partial" "$tarball"
    echo "cached the base as $tarball"
}

# As a fresh machine: its own sources, no recommends beyond what the scripts ask for, a name
# server, and the kernel file systems the build and the X server expect.
prepare_root() {
    write_chroot_sources
    echo 'APT::Install-Recommends "false";' >"$ROOT/etc/apt/apt.conf.d/99no-recommends"
    cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount_in_root /proc -t proc proc
    mount_in_root /sys -t sysfs sysfs
    mount_in_root /dev --bind /dev
    mount_in_root /dev/pts --bind /dev/pts
    mount_in_root /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
}

# The committed tree (no build folders, no untracked files) and the shared folder beside it.
copy_tree() {
    mkdir -p "$ROOT/work/$repo_name" "$ROOT/work/shared"
    git -C "$repo" archive --format=tar HEAD | tar -xf - -C "$ROOT/work/$repo_name"
    cp -a "$shared/." "$ROOT/work/shared/"
    echo "copied $(git -C "$repo" rev-parse --short HEAD) to /work/$repo_name, and /work/shared"
}

# ./play.sh under the fresh system's Xvfb: its window must open, and SIGTERM must end it with
# a clean exit.
check_play() {
    local xvfb_pid display_file=$ROOT/tmp/xvfb-display
    for tool in Xvfb xdotool; do
        chroot "$ROOT" /bin/sh -c "command -v $tool" >/dev/null ||
            die "$tool is not in the fresh system after ./test.sh"
    done
    chroot "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin /bin/sh -c \
        'exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>/tmp/xvfb-display' \
        >"$ROOT.xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 20 test -s "$display_file" || { cat "$ROOT.xvfb.log" >&2; die "Xvfb did not start"; }
    local display
    display=:$(cat "$display_file")
    echo "Xvfb on display $display"

    IN_ROOT_COMMAND="exec ./play.sh" exec_in_root DISPLAY="$display" SDL_AUDIODRIVER=dummy \
        >"$ROOT.play.log" 2>&1 &
    local play_pid=$!
    local found='' i
    for ((i = 0; i < WINDOW_TIMEOUT * 2; i++)); do
        if ! kill -0 "$play_pid" 2>/dev/null; then break; fi
        if chroot "$ROOT" /usr/bin/env -i DISPLAY="$display" PATH=/usr/bin:/bin \
            xdotool search --name "^$CAPTION\$" >/dev/null 2>&1; then
            found=1
            break
        fi
        sleep 0.5
    done
    if [ -z "$found" ]; then
        cat "$ROOT.play.log" >&2
        die "./play.sh opened no window titled \"$CAPTION\" within $WINDOW_TIMEOUT s"
    fi
    echo "the window \"$CAPTION\" is open"
    kill -TERM "$play_pid"
    local status=0
    wait_status "$play_pid" 20 || status=$?
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null || true
    tail -n 5 "$ROOT.play.log"
    rm -f "$ROOT.play.log" "$ROOT.xvfb.log"
    [ "$status" -eq 0 ] || die "the game ended with status $status on SIGTERM, not 0"
    echo "the game ended cleanly on SIGTERM"
}

# wait_for SECONDS COMMAND...: polls the command every tenth of a second.
wait_for() {
    local tenths=$(($1 * 10)) i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# wait_status PID SECONDS: the background process's exit status, or 124 after the timeout.
wait_status() {
    wait_for "$2" eval '! kill -0 '"$1"' 2>/dev/null' || { kill -KILL "$1"; return 124; }
    wait "$1"
}

# ---- main ---------------------------------------------------------------------------------
stage "host tools"
# shellcheck disable=SC2086
ensure_packages $FRESH_MACHINE_PACKAGES
MIRROR=$(find_mirror)
[ -n "$MIRROR" ] || die "found no $SUITE source in the host's apt sources; set ZARVOK_MIRROR"
MIRROR=${MIRROR%/}
key=$(printf '%s %s minbase' "$MIRROR" "$SUITE" | sha256sum | cut -c1-16)
TARBALL=$CACHE/$SUITE-minbase-$key.tar.gz

ROOT=$(mktemp -d /tmp/zarvok-fresh.XXXXXX)
chmod 755 "$ROOT"
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

stage "base system"
make_base "$TARBALL"
prepare_root

stage "copy the tree"
copy_tree

# A failing test.sh still lets play.sh be checked, so that one run tells both.
stage "./test.sh"
test_status=0
IN_ROOT_COMMAND="./test.sh" in_root || test_status=$?

stage "./play.sh"
check_play
stage_end
[ "$test_status" -eq 0 ] || die "./test.sh failed in the fresh system (status $test_status)"
