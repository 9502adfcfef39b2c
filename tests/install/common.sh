# Checks of an installed tree of the game, shared by the install-tree and .deb tests. Sourced
# by scripts that run under `set -eu` with these in the environment: BINDIR, LIBEXECDIR, DATADIR
# and MANDIR (relative to the prefix), VERSION (the project's), GAME_DIR (the build's game
# folder), optionally CMAKE and CPACK (the programs); the script sets WORK, its scratch folder.

: "${BINDIR:?}" "${LIBEXECDIR:?}" "${DATADIR:?}" "${MANDIR:?}" "${VERSION:?}" "${GAME_DIR:?}"

APP_ID=io.github.zarvok.Zarvok
ICON_SIZES="16 24 32 48 64 128 256"
DATA_FILES="ZARVOK!.TXT pk01.bmp pk02.bmp pk03.bmp pk04.bmp pp01.bmp pp02.bmp pp03.bmp pp04.bmp
BOMB.WAV ARROW.WAV CLICK.WAV"
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# Ends the test: status 1 when any check failed.
finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# Runs a command with its output shown only when it fails.
quietly() {
    if "$@" >"$WORK/output.txt" 2>&1; then return 0; fi
    cat "$WORK/output.txt" >&2
    return 1
}

# Every file an install puts under the prefix, one a line, sorted.
expected_files() {
    {
        echo "$BINDIR/zarvok"
        echo "$LIBEXECDIR/zarvok/zarvok"
        for name in $DATA_FILES; do echo "$DATADIR/zarvok/$name"; done
        echo "$DATADIR/applications/$APP_ID.desktop"
        echo "$DATADIR/metainfo/$APP_ID.metainfo.xml"
        for size in $ICON_SIZES; do echo "$DATADIR/icons/hicolor/${size}x$size/apps/zarvok.png"; done
        echo "$MANDIR/man6/zarvok.6.gz"
        echo "$DATADIR/doc/zarvok/copyright"
        echo "$DATADIR/doc/zarvok/changelog.gz"
    } | LC_ALL=C sort
}

# The files listed on standard input (one a line) are exactly the expected ones.
check_file_list() {
    expected=$(expected_files)
    actual=$(LC_ALL=C sort)
    if [ "$actual" != "$expected" ]; then
        fail "the installed files differ from the expected ones (< expected, > installed):"
        printf '%s\n' "$expected" >"$WORK/expected.txt"
        printf '%s\n' "$actual" >"$WORK/actual.txt"
        diff "$WORK/expected.txt" "$WORK/actual.txt" >&2 || :
    fi
}

# Only the launcher and the game are executable.
check_modes() {
    root=$1
    for path in $(expected_files); do
        case $path in
        "$BINDIR/zarvok" | "$LIBEXECDIR/zarvok/zarvok")
            [ -x "$root/$path" ] || fail "$path is not executable" ;;
        *)
            [ ! -x "$root/$path" ] || fail "$path is executable" ;;
        esac
    done
}

check_desktop_entry() {
    entry=$1/$DATADIR/applications/$APP_ID.desktop
    quietly desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    for line in "Name=Zarvok!" "Exec=zarvok" "Icon=zarvok" "Categories=Game;ArcadeGame;" \
        "Type=Application"; do
        grep -qxF "$line" "$entry" || fail "the desktop entry has no line \"$line\""
    done
}

check_metainfo() {
    metainfo=$1/$DATADIR/metainfo/$APP_ID.metainfo.xml
    quietly appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -qF "<id>$APP_ID</id>" "$metainfo" || fail "the metainfo's id is not $APP_ID"
    grep -qF "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $APP_ID.desktop"
    grep -qF "<metadata_license>MIT</metadata_license>" "$metainfo" ||
        fail "the metainfo's metadata licence is not MIT"
    grep -qF "<release version=\"$VERSION\"" "$metainfo" ||
        fail "the metainfo lists no release $VERSION"
}

# Each icon is a sound PNG (checksums and zlib stream included) of its theme size.
check_icons() {
    for size in $ICON_SIZES; do
        icon=$1/$DATADIR/icons/hicolor/${size}x$size/apps/zarvok.png
        kind=$(file -b "$icon")
        case $kind in
        "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced") ;;
        *) fail "$icon is \"$kind\", not a $size by $size RGBA PNG" ;;
        esac
        quietly pngcheck "$icon" || fail "pngcheck rejects $icon"
    done
}

# The data files are those of the build's game folder, byte for byte.
check_data_files() {
    for name in $DATA_FILES; do
        cmp -s -- "$GAME_DIR/$name" "$1/$DATADIR/zarvok/$name" ||
            fail "$DATADIR/zarvok/$name differs from the build's $name"
    done
}

check_game_binary() {
    kind=$(file -b "$1/$LIBEXECDIR/zarvok/zarvok")
    case $kind in
    ELF*executable*) ;;
    *) fail "the game is \"$kind\", not an executable" ;;
    esac
}

# Runs the launcher from a folder and prints what the stand-in game saw: its working folder,
# then its arguments, one a line in angle brackets.
run_launcher() {
    launcher=$1
    folder=$2
    shift 2
    (cd -- "$folder" && "$launcher" "$@")
}

# The launcher with a stand-in for the game that reports where it runs: the installed data
# folder by default, the current folder when it has a levels file, the player's own folder when
# the level editor saved levels there (and it says so), the arguments untouched; through a
# symbolic link and after the tree moved; a clear error when the data are gone.
check_launcher() {
    prefix=$1
    game=$prefix/$LIBEXECDIR/zarvok/zarvok
    cp -- "$game" "$WORK/real game"
    printf '#!/bin/sh\npwd -P\nfor a in "$@"; do printf "<%%s>\\n" "$a"; done\n' >"$game"
    chmod 755 "$game"

    mkdir -p "$WORK/empty folder" "$WORK/own levels" "$WORK/links" "$WORK/user data"
    : >"$WORK/own levels/ZARVOK!.TXT"
    data=$(cd -- "$prefix/$DATADIR/zarvok" && pwd -P)
    own=$(cd -- "$WORK/own levels" && pwd -P)
    XDG_DATA_HOME="$WORK/user data"
    export XDG_DATA_HOME

    expect_launch "from a folder without a levels file" "$data" \
        "$prefix/$BINDIR/zarvok" "$WORK/empty folder"
    expect_launch "from a folder with its own levels file" "$own" \
        "$prefix/$BINDIR/zarvok" "$WORK/own levels"
    expect_launch "with arguments" "$data
<two words>
<*>
<\$HOME>" "$prefix/$BINDIR/zarvok" "$WORK/empty folder" "two words" "*" '$HOME'
    mkdir -p "$XDG_DATA_HOME/zarvok"
    : >"$XDG_DATA_HOME/zarvok/ZARVOK!.TXT"
    user=$(cd -- "$XDG_DATA_HOME/zarvok" && pwd -P)
    expect_launch "with levels the editor saved in the player's folder" "zarvok: playing your own levels in $XDG_DATA_HOME/zarvok (remove its ZARVOK!.TXT to play the shipped ones)
$user" "$prefix/$BINDIR/zarvok" "$WORK/empty folder"
    expect_launch "from a folder with its own levels file, the player's folder beside" "$own" \
        "$prefix/$BINDIR/zarvok" "$WORK/own levels"
    rm -r -- "$XDG_DATA_HOME/zarvok"
    ln -s -- "$prefix/$BINDIR/zarvok" "$WORK/links/zarvok"
    expect_launch "through a symbolic link" "$data" "$WORK/links/zarvok" "$WORK/empty folder"

    mv -- "$prefix" "$WORK/moved tree"
    moved_data=$(cd -- "$WORK/moved tree/$DATADIR/zarvok" && pwd -P)
    expect_launch "after the tree moved" "$moved_data" \
        "$WORK/moved tree/$BINDIR/zarvok" "$WORK/empty folder"

    rm -r -- "$WORK/moved tree/$DATADIR/zarvok"
    if output=$(run_launcher "$WORK/moved tree/$BINDIR/zarvok" "$WORK/empty folder" 2>&1); then
        fail "the launcher succeeded without the data folder: $output"
    else
        case $output in
        *"data folder"*"is missing"*) ;;
        *) fail "without the data folder the launcher says \"$output\"" ;;
        esac
    fi
    mv -- "$WORK/moved tree" "$prefix"
    cp -- "$WORK/real game" "$game"
}

expect_launch() {
    what=$1
    expected=$2
    shift 2
    if ! actual=$(run_launcher "$@" 2>&1); then
        fail "the launcher failed $what: $actual"
    elif [ "$actual" != "$expected" ]; then
        fail "the launcher $what ran the game with \"$actual\", not \"$expected\""
    fi
}

# The real game through the launcher: the version, and the levels-file check of the installed
# file (from a folder without one) and of a file named relative to where the launcher started.
check_command_line() {
    launcher=$1/$BINDIR/zarvok
    mkdir -p "$WORK/levels of mine"
    version=$(run_launcher "$launcher" "$WORK/levels of mine" --version) ||
        fail "zarvok --version failed: $version"
    [ "$version" = "zarvok $VERSION" ] || fail "zarvok --version says \"$version\""
    if ! output=$(run_launcher "$launcher" "$WORK/levels of mine" --check 2>&1); then
        fail "the installed levels file does not check clean: $output"
    fi
    printf 'x\n' >"$WORK/levels of mine/mine.txt"
    status=0
    output=$(run_launcher "$launcher" "$WORK/levels of mine" --check mine.txt 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "zarvok --check mine.txt ended with $status, not 1: $output"
    case $output in
    *"mine.txt:2: warning: "*) ;;
    *) fail "zarvok --check mine.txt did not read the file named: $output" ;;
    esac
}

# Every check of an installed tree, given its prefix (DESTDIR/usr).
check_tree() {
    prefix=$1
    (cd -- "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | check_file_list
    check_modes "$prefix"
    check_data_files "$prefix"
    check_game_binary "$prefix"
    check_desktop_entry "$prefix"
    check_metainfo "$prefix"
    check_icons "$prefix"
    check_command_line "$prefix"
    check_launcher "$prefix"
}
