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

# Debian's wine64 package puts its loader outside PATH; the wine package adds wine64 to PATH.
wine=$(command -v wine64 || command -v wine || true)
if [[ -z $wine && -x /usr/lib/wine/wine64 ]]; then
    wine=/usr/lib/wine/wine64
fi
if [[ -z $wine ]]; then
    echo "wine-run: Wine is not installed (Debian package wine64)" >&2
    exit 2
fi

export WINEPREFIX=$build_dir/wine-prefix
export WINEARCH=win64
# No debug chatter on stderr, and no dialogs offering to download Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Headless: Wine opens no window of its own, whatever desktop the caller has.
unset DISPLAY WAYLAND_DISPLAY

# Programs started in parallel (ctest -j, gtest discovery of several targets)
# must not each begin to create the prefix: the first creates it, the others wait.
ready=$WINEPREFIX/.created
if [[ ! -f $ready ]]; then
    (
        flock 9
        if [[ ! -f $ready ]]; then
            "$wine" wineboot --init >/dev/null 2>&1
            touch "$ready"
        fi
    ) 9>"$build_dir/wine-prefix.lock"
fi
exec "$wine" "$@"
