#!/usr/bin/env bash
# Plays the game with the keyboard under Wayland: weston nested in a private
# Xvfb (its X11 backend, drawing with pixman), the game on Qt's Wayland
# platform with the window frame Qt draws itself. The same game on X11, under
# the same Xvfb, gives the pictures to compare with:
# - the window's 603 x 262 client area at start is found pixel for pixel in
#   weston's output, with Qt's frame right around it;
# - the reminder box (Tab, Return with no age) is found as on X11, and its
#   title "Important" is whole between the window icon and the buttons of
#   the title bar; Return closes it;
# - an age chosen with the arrow keys and Set pressed with Return show the
#   game panel as on X11 (the drawn entrants aside); Return plays years;
# - the close box of the frame ends the game with status 0.
# Usage: run-wayland.sh GAME FIND-IMAGE
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 GAME FIND-IMAGE" >&2
    exit 2
fi
game=$1
find_image=$2
readonly skip_status=77
readonly caption_pattern='^Quindor \(feel your real chance to win\)$'
readonly reminder_pattern='^Important$'
readonly width=603 height=262
# The entrants drawn for the new game, in window coordinates: they differ between runs.
readonly drawn_entrants=12,100,577,59
# Qt's own window frame on Wayland (the "bradient" decoration): 3 pixels at the
# sides and bottom, a 30-pixel title bar; the title is drawn between the
# window icon, which ends 35 pixels from the frame's left edge, and the
# minimize button, 77 pixels from its right edge, and cut off beyond them.
readonly frame_side=3 title_bar=30 title_left=35 title_right=77
readonly close_button_from_right=17 close_button_from_top=15
readonly years_to_play=3
# Every wait polls for what it waits for, with a deadline in seconds that only
# a hung program reaches.
readonly deadline=60

step() { echo "wayland: $*"; }

for tool in Xvfb weston xdpyinfo xdotool /usr/bin/import /usr/bin/convert /usr/bin/compare /usr/bin/identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "wayland: SKIP: $tool is not installed" >&2
        exit "$skip_status"
    fi
done
if ! dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed'; then
    echo "wayland: SKIP: qt6-wayland (Qt's Wayland platform) is not installed" >&2
    exit "$skip_status"
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-wayland.XXXXXX")
game_pid=
weston_pid=

fail() {
    echo "wayland: FAIL: $*" >&2
    for log in game weston; do
        if [[ -s $work/$log.log ]]; then
            echo "wayland: $log output:" >&2
            tail -n 30 "$work/$log.log" | sed 's/^/    /' >&2
        fi
    done
    exit 1
}

stop() {
    if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

cleanup() {
    local status=$?
    stop "$game_pid"
    stop "$weston_pid"
    stop_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Pixels that differ between two pictures of the same size.
difference() {
    local out
    out=$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1) || true
    awk '{ printf "%d\n", $1 }' <<<"$out"
}

# Captures the X window $1 into $2 until two captures in a row are the same.
capture_settled() {
    local window=$1 file=$2 until=$((SECONDS + deadline))
    /usr/bin/import -window "$window" "$file"
    while (( SECONDS < until )); do
        sleep 0.1
        /usr/bin/import -window "$window" "$work/again.png"
        if (( $(difference "$file" "$work/again.png") == 0 )); then
            return 0
        fi
        mv "$work/again.png" "$file"
    done
    fail "the window never stopped changing"
}

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb on any display from :90 to :189"
step "Xvfb answers on $DISPLAY"

# --- the pictures on X11 -------------------------------------------------------
QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
game_pid=$!
x11_window=$(timeout 30 xdotool search --sync --onlyvisible --name "$caption_pattern" | head -n 1) ||
    fail "no game window on X11"
xdotool windowfocus --sync "$x11_window"
capture_settled "$x11_window" "$work/start-x11.png"
[[ $(/usr/bin/identify -format '%wx%h' "$work/start-x11.png") == "${width}x${height}" ]] ||
    fail "the X11 window is $(/usr/bin/identify -format '%wx%h' "$work/start-x11.png"), not ${width}x${height}"

xdotool key Tab Return
box=$(timeout 30 xdotool search --sync --onlyvisible --name "$reminder_pattern" | head -n 1) ||
    fail "no reminder box on X11 after Tab, Return"
xdotool windowfocus --sync "$box"
capture_settled "$box" "$work/reminder-x11.png"
xdotool key Return
until=$((SECONDS + deadline))
while [[ -n $(xdotool search --onlyvisible --name "$reminder_pattern" 2>/dev/null) ]]; do
    (( SECONDS < until )) || fail "Return did not close the reminder box on X11"
    sleep 0.1
done
xdotool windowfocus --sync "$x11_window"
xdotool key shift+Tab Down Tab Return
sleep 0.1
capture_settled "$x11_window" "$work/game-x11.png"
stop "$game_pid"
game_pid=
step "X11: took the start, the reminder box and the game panel"

# --- weston ------------------------------------------------------------------------
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=quindor-$$
weston --backend=x11-backend.so --use-pixman --no-config --width=1280 --height=900 \
    --idle-time=0 --socket="$socket" >"$work/weston.log" 2>&1 &
weston_pid=$!
output=
until=$((SECONDS + deadline))
while (( SECONDS < until )); do
    process_running "$weston_pid" || fail "weston exited"
    if [[ -S $XDG_RUNTIME_DIR/$socket ]]; then
        output=$(xdotool search --class 'Weston Compositor' 2>/dev/null | head -n 1) || true
        [[ -n $output ]] && break
    fi
    sleep 0.1
done
[[ -n $output ]] || fail "weston shows no output window"
# Weston draws the pointer into its output: it rests on the panel at the top,
# where no window goes.
xdotool mousemove --window "$output" 640 10
step "weston runs on $DISPLAY, socket $socket"

env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

# Waits until PART (with optional --ignore arguments) shows in weston's output;
# puts its left and top into $found_x and $found_y.
found_x= found_y=
wait_for_picture() {
    local what=$1 part=$2 at until=$((SECONDS + deadline))
    shift 2
    while (( SECONDS < until )); do
        process_running "$game_pid" || fail "the game ended while waiting for $what"
        /usr/bin/import -window "$output" "$work/screen.png"
        if at=$("$find_image" "$work/screen.png" "$part" "$@"); then
            read -r found_x found_y <<<"$at"
            return 0
        fi
        sleep 0.1
    done
    /usr/bin/import -window "$output" "$work/screen.png"
    cp "$work/screen.png" "${TMPDIR:-/tmp}/quindor-wayland-fail.png" || true
    fail "$what never showed as on X11 (screen kept in ${TMPDIR:-/tmp}/quindor-wayland-fail.png)"
}

# The window's title bar, from weston's last captured output, into $1.
title_bar_of_window() {
    /usr/bin/convert "$work/screen.png" -crop "$((width + 2 * frame_side))x${title_bar}+$((window_x - frame_side))+$((window_y - title_bar))" +repage "$1"
}

# Waits until the window is active again, its title bar as at start: keys
# sent before would reach no window.
wait_until_active() {
    local what=$1 until=$((SECONDS + deadline))
    while (( SECONDS < until )); do
        /usr/bin/import -window "$output" "$work/screen.png"
        title_bar_of_window "$work/bar.png"
        (( $(difference "$work/bar.png" "$work/bar-active.png") == 0 )) && return 0
        sleep 0.1
    done
    fail "the window did not become active again after $what"
}

pixel() { /usr/bin/convert "$work/screen.png" -format "%[pixel:p{$1,$2}]" info:-; }

wait_for_picture "the window at start" "$work/start-x11.png"
window_x=$found_x window_y=$found_y
# Right around the client area lies Qt's frame, not more of the window.
for point in "$((window_x - 1)) $((window_y + height / 2))" "$((window_x + width)) $((window_y + height / 2))" \
    "$((window_x + width / 2)) $((window_y + height))"; do
    read -r px py <<<"$point"
    [[ $(pixel "$px" "$py") != "srgb(240,240,240)" ]] ||
        fail "the window's panel colour goes on beyond ${width}x${height} at $px,$py"
done
title_bar_of_window "$work/bar-active.png"
step "the window at start is found whole, ${width}x${height}, at $window_x,$window_y, framed by Qt"

# --- keyboard play ----------------------------------------------------------------------
# Keys go to weston's X window under the pointer, and from weston to the
# window it made active; focusing weston's X window would give the focus to the
# panel under the pointer instead.
xdotool key Tab Return
wait_for_picture "the reminder box" "$work/reminder-x11.png"
box_x=$found_x box_y=$found_y
box_width=$(/usr/bin/identify -format '%w' "$work/reminder-x11.png")
frame_width=$((box_width + 2 * frame_side))
left=$((box_x - frame_side + title_left))
right=$((box_x - frame_side + frame_width - title_right))
# The title's dark pixels, between the icon and the buttons, as WIDTHxHEIGHT+X+Y:
# where the title is cut off they reach the edge of that space.
title_extent() {
    /usr/bin/convert "$work/screen.png" \
        -crop "$((right - left + 1))x$((title_bar - 8))+$left+$((box_y - title_bar + 4))" \
        +repage -colorspace Gray -threshold 50% -format '%@' info:-
}
# The frame may be drawn after the box's content: the title is read once it
# shows and has settled.
title= previous= until=$((SECONDS + deadline))
while (( SECONDS < until )); do
    title=$(title_extent)
    [[ $title =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+[0-9]+$ ]] && (( BASH_REMATCH[1] > 1 )) &&
        [[ $title == "$previous" ]] && break
    previous=$title
    sleep 0.1
    /usr/bin/import -window "$output" "$work/screen.png"
done
[[ $title =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+[0-9]+$ ]] && (( BASH_REMATCH[1] > 1 )) ||
    fail "no title in the reminder box's title bar"
title_width=${BASH_REMATCH[1]} title_from=${BASH_REMATCH[2]}
(( title_from > 0 && title_from + title_width < right - left + 1 )) ||
    fail "the reminder box's title is cut off: its letters span $title_from..$((title_from + title_width)) of 0..$((right - left))"
step "the reminder box shows as on X11 at $box_x,$box_y, its title whole ($title_width px between icon and buttons)"
xdotool key Return
wait_until_active "the reminder box"

xdotool key shift+Tab Down Tab Return
wait_for_picture "the game panel" "$work/game-x11.png" --ignore "$drawn_entrants"
(( found_x == window_x && found_y == window_y )) || fail "the window moved"
step "age 18 chosen with Down, Set pressed with Return: the game panel shows as on X11"

client() { /usr/bin/convert "$work/screen.png" -crop "${width}x${height}+$window_x+$window_y" +repage "$1"; }
/usr/bin/import -window "$output" "$work/screen.png"
client "$work/before.png"
for (( year = 1; year <= years_to_play; year++ )); do
    wait_until_active "year $((year - 1))"
    xdotool key Return
    answered=no played=no until=$((SECONDS + deadline))
    while (( SECONDS < until )); do
        sleep 0.1
        # Judged on a settled screen: the win box lies over the window, so the
        # window's picture changes for a won year too, and only the title bar,
        # no longer active once the box has the focus, tells the two apart.
        capture_settled "$output" "$work/screen.png"
        client "$work/after.png"
        title_bar_of_window "$work/bar-after.png"
        if (( $(difference "$work/bar-active.png" "$work/bar-after.png") > 0 )); then
            # A won year: the win box took the focus from the window. Return answers Yes.
            if [[ $answered == no ]]; then
                step "year $year was won: Return answers Yes"
                xdotool key Return
                answered=yes
            fi
            continue
        fi
        if (( $(difference "$work/before.png" "$work/after.png") > 0 )); then
            played=yes
            break
        fi
    done
    [[ $played == yes ]] || fail "Return did not play year $year"
    mv "$work/after.png" "$work/before.png"
    step "Return played year $year"
done

# --- the close box ------------------------------------------------------------------------
# Weston's X11 output follows the pointer from where it enters its window: a
# pointer that was inside from the start (the middle of the Xvfb screen) is
# placed wrongly by the moves after. So the pointer comes in from the screen's
# corner, outside weston's window, as a player's mouse would.
xdotool mousemove --sync 1599 999
xdotool mousemove --window "$output" \
    $((window_x - frame_side + width + 2 * frame_side - close_button_from_right)) \
    $((window_y - title_bar + close_button_from_top)) click 1
wait_for_exit "$game_pid" "$deadline" || fail "the game still runs after its close box was clicked"
game_pid=
(( exit_status == 0 )) || fail "after the close box the game exited with status $exit_status"
step "the close box ended the game with status 0"
step "PASS"
