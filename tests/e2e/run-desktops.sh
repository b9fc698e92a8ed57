#!/usr/bin/env bash
# Starts the real program on a private Xvfb the way different desktops would:
# plain, with GNOME's dark style, and at 200 % scaling. Checks that the dark
# desktop changes nothing the player sees, that scaling doubles the window
# in device pixels, that the hand over a link has its finger tip as hot spot
# at either scale, and that the window manager is handed the icon at the sizes
# window managers draw it at (16, 32 and 48), at twice the pixels at 200 %,
# and at no other size: as the X server itself reports.
# Usage: run-desktops.sh GAME SHOW-CURSOR
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 GAME SHOW-CURSOR" >&2
    exit 2
fi
game=$1
show_cursor=$2
readonly skip_status=77
readonly caption_pattern='^Quindor \(feel your real chance to win\)$'
# How long to wait for anything the game should do. Generous: a busy machine
# may be slow, and a healthy game gets there long before.
readonly deadline_seconds=60

step() { echo "desktops: $*"; }
fail() {
    echo "desktops: FAIL: $*" >&2
    exit 1
}

for tool in Xvfb xdpyinfo xdotool xwininfo xprop /usr/bin/import /usr/bin/compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktops: SKIP: $tool is not installed" >&2
        exit "$skip_status"
    fi
done

# Without GNOME's platform theme Qt would quietly ignore the dark style and the
# comparison below could not fail.
if ! dpkg-query -W -f='${Status}' qt6-gtk-platformtheme 2>/dev/null | grep -q 'install ok installed'; then
    fail "qt6-gtk-platformtheme is not installed: no dark desktop to try"
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-desktops.XXXXXX")
game_pid=
cleanup() {
    local status=$?
    if [[ -n $game_pid ]]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb"
step "Xvfb answers on $DISPLAY"

# Starts the game with the given environment and sets $window.
window=
start_game() {
    env "$@" "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    window=$(timeout "$deadline_seconds" xdotool search --sync --onlyvisible \
        --name "$caption_pattern" | head -n 1) || true
    [[ -n $window ]] || fail "no game window with $*: $(cat "$work/game.log")"
}

# Captures the window into FILE once it is drawn and its picture has settled.
capture_settled() {
    capture_drawn "$window" "$1" "$deadline_seconds" ||
        fail "the window's picture did not settle within $deadline_seconds s"
}

stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# Moves the pointer over the KORVAL link, at the given scale, and prints the
# cursor once it is the expected one, or the last one seen at the deadline.
cursor_over_link() {
    local scale=$1 expected=$2 seen end=$((SECONDS + deadline_seconds))
    xdotool mousemove --window "$window" $((20 * scale)) $((253 * scale))
    while :; do
        seen=$("$show_cursor")
        [[ $seen == "$expected" ]] || ((SECONDS >= end)) && break
        sleep 0.1
    done
    echo "$seen"
}

# The sizes of the icon the window hands the window manager (_NET_WM_ICON), as
# WIDTHxHEIGHT in the order given. The whole property is read: the default
# length xprop reads can cut off the larger icons.
icon_sizes() {
    xprop -len 67108864 -id "$window" _NET_WM_ICON |
        sed -n 's/^.*Icon (\([0-9]*\) x \([0-9]*\)):.*$/\1x\2/p' | paste -sd ' ' -
}

# --- the plain desktop and the dark one look the same -----------------------
start_game QT_QPA_PLATFORMTHEME= QT_SCALE_FACTOR=1
capture_settled "$work/light.png"
cursor=$(cursor_over_link 1 "32x32 hot 12,9")
[[ $cursor == "32x32 hot 12,9" ]] || fail "hand cursor at 1x: $cursor, expected 32x32 hot 12,9"
step "1x: the hand is 32x32 with its hot spot at 12,9"
icons=$(icon_sizes)
[[ $icons == "16x16 32x32 48x48" ]] || fail "window icon at 1x: '$icons', expected 16x16 32x32 48x48"
step "1x: the window manager is handed the icon at $icons"
stop_game

start_game QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=1
capture_settled "$work/dark.png"
stop_game
differing=$(/usr/bin/compare -metric AE "$work/light.png" "$work/dark.png" null: 2>&1 || true)
[[ ${differing%% *} == 0 ]] ||
    fail "under GNOME's dark style $differing pixels of the window differ from the plain desktop"
step "GNOME's dark style changes no pixel of the window"

# --- 200 % ------------------------------------------------------------------
start_game QT_SCALE_FACTOR=2
size=$(xwininfo -id "$window" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')
[[ $size == 1206x524 ]] || fail "at 200 % the window is $size, expected 1206x524"
cursor=$(cursor_over_link 2 "64x64 hot 24,18")
[[ $cursor == "64x64 hot 24,18" ]] || fail "hand cursor at 2x: $cursor, expected 64x64 hot 24,18"
step "2x: the window is 1206x524 and the hand is 64x64 with its hot spot at 24,18"
icons=$(icon_sizes)
[[ $icons == "32x32 64x64 96x96" ]] || fail "window icon at 2x: '$icons', expected 32x32 64x64 96x96"
step "2x: the window manager is handed the icon at $icons"
stop_game
step "PASS"
