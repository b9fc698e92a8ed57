#!/usr/bin/env bash
# The Linux window (Qt) as a player sees it, on a private Xvfb:
#   linux.sh GAME OUT         under openbox, with its title bar:
#                             OUT/linux.png      the game panel after three years played
#                             OUT/linux-win.png  the win box over the window, once a
#                                                year is won (about 1 in 130; played
#                                                until then)
#   linux.sh --look GAME OUT  without a window manager, on a light, a dark and a
#                             scaled desktop: OUT/SETUP-age.png, OUT/SETUP-game.png
#                             (and OUT/SETUP-win.png when a year is won on the way);
#                             for looking at, not committed
# Needs Xvfb, xdotool, x11-utils, ImageMagick and openbox (scripts/install-deps.sh test).
set -euo pipefail

look=no
if [[ ${1:-} == --look ]]; then
    look=yes
    shift
fi
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--look] GAME OUTPUT_DIR" >&2
    exit 2
fi
game=$(realpath "$1")
out=$2
mkdir -p "$out"

readonly caption_pattern='^Quindor \(feel your real chance to win\)$'
readonly win_pattern='^Congratulations!$'
# Places in the window at 1x, from the layout table (ui/WindowLayout.cpp): the
# play button's middle and its left end, where the win box, centred on the
# window, does not lie.
readonly play_x=296 play_y=181 play_left_x=101
readonly deadline_seconds=60

root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
# shellcheck source=shoot.sh
source "$root/scripts/screenshots/shoot.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-shots.XXXXXX")
game_pid=''
openbox_pid=''
stop_game() {
    if [[ -n $game_pid ]]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}
cleanup() {
    stop_game
    stop_openbox
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb"

visible() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n 1; }

# Starts the game with the environment given and waits for its window, left in $window.
window=
start_game() {
    env "$@" QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    local end=$((SECONDS + deadline_seconds))
    window=
    until [[ -n $window ]]; do
        ((SECONDS < end)) || fail "no game window within $deadline_seconds s"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before showing its window"
        window=$(timeout 1 xdotool search --sync --onlyvisible --name "$caption_pattern" 2>/dev/null | head -n 1) || true
    done
    xdotool windowfocus --sync "$window"
}

# The rectangle WxH+X+Y on the screen of the window with its frame, when a
# window manager framed it.
frame_of() {
    local id=$1 parent
    if [[ -n $openbox_pid ]]; then
        parent=$(xwininfo -id "$id" -tree | awk '/Parent window id:/ { print $4 }')
        id=$parent
    fi
    xwininfo -id "$id" | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
        END { printf "%dx%d+%d+%d\n", w, h, x, y }'
}

# The window's scale: its width over the table's 603.
scale_of() {
    awk -v w="$(xwininfo -id "$window" | awk '/^ *Width:/ { print $2 }')" 'BEGIN { printf "%.2f", w / 603 }'
}
at_scale() { awk -v s="$(scale_of)" -v v="$1" 'BEGIN { printf "%d", v * s }'; }

# Chooses an age with the arrow keys (Down from nothing chosen: 18, each more
# a year older) and presses Set with the keyboard.
choose_age() {
    local downs=$(($1 - 17)) i
    xdotool windowfocus --sync "$window"
    for ((i = 0; i < downs; i++)); do xdotool key Down; done
    xdotool key Tab space
}

# Clicks play COUNT times, each once the window has settled after the one
# before; a won year is answered Yes (a new game) after saving the box as
# WIN_FILE, when one is given.
play_years() {
    local count=$1 win_file=${2:-} x y box i
    x=$(at_scale "$play_x") y=$(at_scale "$play_y")
    for ((i = 0; i < count; i++)); do
        xdotool mousemove --window "$window" "$x" "$y" click 1
        settle "$(frame_of "$window")"
        box=$(visible "$win_pattern")
        if [[ -n $box ]]; then
            [[ -n $win_file ]] && shoot "$(frame_of "$box")" "$win_file"
            xdotool windowfocus --sync "$box" key Return
            settle "$(frame_of "$window")"
        fi
    done
}

# Plays bursts of clicks at the left end of the play button until the win box
# shows; clicks made while it is open go nowhere (it is modal).
play_until_win() {
    local x y end=$((SECONDS + 20 * deadline_seconds)) box=
    x=$(at_scale "$play_left_x") y=$(at_scale "$play_y")
    until [[ -n $box ]]; do
        ((SECONDS < end)) || fail "no year won in $((20 * deadline_seconds)) s of playing"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while playing"
        xdotool mousemove --window "$window" "$x" "$y" click --repeat 20 --delay 40 1
        box=$(visible "$win_pattern")
    done
}

# The pointer away from the window, so that no control shows its hover look.
pointer_away() { xdotool mousemove 0 0; }

if [[ $look == no ]]; then
    start_openbox "$work/openbox.log" || fail "openbox did not start"

    start_game
    choose_age 25
    play_years 3
    pointer_away
    shoot "$(frame_of "$window")" "$out/linux.png"
    echo "screenshots: $out/linux.png"

    play_until_win
    pointer_away
    # The box lies over the window, centred: the window's frame holds both.
    shoot "$(frame_of "$window")" "$out/linux-win.png"
    echo "screenshots: $out/linux-win.png"
    stop_game
    exit 0
fi

# name, then the environment of the run
setups=(
    "light-1x|"
    "dark-1x|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark"
    "dark-2x|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=2"
    "light-1.5x|QT_SCALE_FACTOR=1.5"
    "light-2x|QT_SCALE_FACTOR=2"
)
for setup in "${setups[@]}"; do
    name=${setup%%|*}
    read -r -a settings <<<"${setup#*|}"
    start_game "${settings[@]}"
    shoot "$(frame_of "$window")" "$out/$name-age.png"
    choose_age 19
    play_years 3 "$out/$name-win.png"
    # The pointer on the KORVAL link, showing its hover look.
    xdotool mousemove --window "$window" "$(at_scale 20)" "$(at_scale 253)"
    shoot "$(frame_of "$window")" "$out/$name-game.png"
    cp "$work/game.log" "$out/$name.log"
    echo "$name: $out/$name-age.png $out/$name-game.png (window $(frame_of "$window" | cut -d+ -f1))"
    stop_game
done
