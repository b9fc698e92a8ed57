#!/usr/bin/env bash
# Runs a Windows program under Wine without a desktop and without prompts:
#   wine-run.sh PROGRAM.exe [ARGS...]
# The Wine prefix lives in the build tree that holds the program (the nearest
# directory above it with a CMakeCache.txt), so builds never share or touch
# ~/.wine. Creating a prefix takes Wine about ten seconds, once per build tree.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
    exit 2
fi

build_dir=$(cd "$(dirname "$1")" && pwd)
until [[ -f $build_dir/CMakeCache.txt ]]; do
    if [[ $build_dir == / ]]; then
        echo "wine-run: $1 is not inside a CMake build tree" >&2
        exit 2
    fi
    build_dir=$(dirname "$build_dir")
done

# shellcheck source=wine-common.sh
source "$(dirname "$0")/wine-common.sh"
if [[ -z $wine ]]; then
    echo "wine-run: Wine is not installed (Debian package wine64)" >&2
    exit 2
fi

export WINEPREFIX=$build_dir/wine-prefix
export WINEARCH=win64
# No debug chatter on stderr, and no dialogs offering to download Mono or Gecko;
# then the caller's own overrides, which come before the prefix's settings.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Headless: Wine opens no window of its own, whatever desktop the caller has.
unset DISPLAY WAYLAND_DISPLAY

# The server stays this long after the last program, so a run of many tests
# starts Wine once.
readonly server_linger_seconds=30

# Programs started in parallel (ctest -j, gtest discovery of several targets)
# take turns here: the first creates the prefix and starts the server, the
# others find them ready.
mkdir -p "$WINEPREFIX"
(
    flock 9
    if [[ ! -f $WINEPREFIX/.created ]]; then
        detached "$wine" wineboot --init
        # The null display driver: without it, programs that load user32 wait
        # seconds for an X display that is not there. And the fonts a player
        # of the game sees (see wine-fonts.sh).
        "$(dirname "$0")/wine-fonts.sh" "$WINEPREFIX" >"$WINEPREFIX/settings.reg"
        printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="null"\n' \
            >>"$WINEPREFIX/settings.reg"
        detached "$wine" regedit "$WINEPREFIX/settings.reg"
        # Wine's services started with the old driver: end them with the server.
        detached "$wineserver" -k || true
        detached "$wineserver" -w
        touch "$WINEPREFIX/.created"
    fi
    # Exit status 0: a new server started, so bring up the services with it.
    if detached "$wineserver" -p"$server_linger_seconds"; then
        detached "$wine" wineboot
    fi
) 9>"$build_dir/wine-prefix.lock"

# Twice on busy machines, a test program under Wine failed at once without writing
# a byte, where it always writes its first line before anything else, and passed
# when run again: Wine did not get as far as the program's own code. Such a run is
# started once more, and says so; a program that fails twice, or that wrote
# anything, fails as it is. Standard output and error stay apart (test discovery
# reads standard output alone) and are only copied to count them.
written=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$written"' EXIT
run() {
    : >"$written"
    { "$wine" "$@" 2>&1 1>&3 3>&- | tee -a "$written" >&2 3>&-; exit "${PIPESTATUS[0]}"; } 3>&1 |
        tee -a "$written"
}
status=0
run "$@" || status=$?
if ((status != 0)) && [[ ! -s $written ]]; then
    echo "wine-run: Wine ended $1 with status $status before it wrote anything;" \
        "starting it once more" >&2
    status=0
    run "$@" || status=$?
fi
exit "$status"
