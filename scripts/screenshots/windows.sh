#!/usr/bin/env bash
# The Windows window as a player sees it: quindor.exe under Wine, in a Wine
# virtual desktop on a private Xvfb at 96 dpi, a game started at 25 with the
# keyboard and three years played with the mouse:
#   windows.sh QUINDOR.EXE PROBE.EXE OUT   OUT/windows.png, the window with its title bar
# The window is read from outside by the end-to-end test's probe
# (tests/win32/probe.cpp). The Wine prefix is the build tree's
# wine-screenshot-prefix, beside the tests' own.
# Needs Wine, Xvfb, xdotool, x11-utils and ImageMagick (scripts/install-deps.sh test).
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: $0 QUINDOR.EXE PROBE.EXE OUTPUT_DIR" >&2
    exit 2
fi
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
out=$3
mkdir -p "$out"
readonly deadline_seconds=60

root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
# shellcheck source=../../cmake/wine-common.sh
source "$root/cmake/wine-common.sh"
# shellcheck source=../../cmake/wine-desktop.sh
source "$root/cmake/wine-desktop.sh"
# shellcheck source=shoot.sh
source "$root/scripts/screenshots/shoot.sh"
[[ -n $wine ]] || { echo "screenshots: Wine is not installed (Debian package wine64)" >&2; exit 1; }

wine_desktop_prefix "$game" wine-screenshot-prefix || exit 2

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-win-shots.XXXXXX")
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The window's controls, one a line: name|visible|left|top|width|height|text
# ("frame": the whole window with its title bar), in $work/state.
read_window() {
    "$wine" "$probe" 2>/dev/null | tr -d '\r' >"$work/state"
    [[ ${PIPESTATUS[0]} == 0 ]]
}
field() { awk -F'|' -v name="$1" -v n="$2" '$1 == name { print $n }' "$work/state"; }
visible() { [[ $(field "$1" 2) == 1 ]]; }
box_shown() { "$wine" "$probe" box 2>/dev/null | tr -d '\r' | grep -qF "box|$1|"; }
box_gone() { ! box_shown "$1"; }

# Waits, polling, until the command succeeds; fails after the deadline.
wait_for() {
    local what=$1 end=$((SECONDS + deadline_seconds))
    shift
    until "$@"; do
        ((SECONDS < end)) || fail "no $what within $deadline_seconds s"
        sleep 0.2
    done
}
window_shown() { read_window && visible MainFrm; }
game_panel_shown() { read_window && visible mainFrame; }
# A year played since the situation text read $1: the win box shows, or the
# status line tells of a lost year and the situation text has changed.
year_played() {
    box_shown 'Congratulations!' && return 0
    read_window && [[ $(field statusLabel 7) == Unfortunately* && $(field infoLabel 7) != "$1" ]]
}

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb"
wine_desktop 96

"$wine" "$game" >"$work/game.log" 2>&1 &
game_pid=$!
wait_for "visible game window" window_shown
xdotool key Down Down Down Down Down Down Down Down Tab space
wait_for "game panel" game_panel_shown

for ((year = 1; year <= 3; year++)); do
    read_window
    before=$(field infoLabel 7)
    xdotool mousemove "$(($(field play 3) + $(field play 5) / 2))" "$(($(field play 4) + $(field play 6) / 2))" click 1
    wait_for "year played" year_played "$before"
    if box_shown 'Congratulations!'; then
        # Yes: a new game at the same age.
        xdotool key Return
        wait_for "the win box to close" box_gone 'Congratulations!'
        echo "screenshots: Windows: a year won, answered Yes: a new game"
    fi
done

# The pointer off the window, then the window with its title bar.
xdotool mousemove 0 0
read_window
shoot "$(field frame 5)x$(field frame 6)+$(field frame 3)+$(field frame 4)" "$out/windows.png"
echo "screenshots: $out/windows.png"
