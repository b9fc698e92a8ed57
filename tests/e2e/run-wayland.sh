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
#   game panel as on X11 (the drawn entrants aside); Return plays years, each
#   lost one shown as on X11 (a won year's box is answered Yes, and the game
#   starts again);
# - the close box of the frame ends the game with status 0.
# Every key and click is sent once its window shows, pixel for pixel, that it
# is there and active, with no box over it. The game's Wayland events are
# logged (WAYLAND_DEBUG): a click on the close box that the game received
# elsewhere, or not at all, is sent again, at most three times in all,
# and said so; one it received on the close box must end the game.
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
readonly win_pattern='^Congratulations!$'
readonly width=603 height=262
# The entrants drawn for the new game, in window coordinates: they differ between runs.
readonly drawn_entrants=12,100,577,59
# The year in the banner, shown once a game is under way.
readonly year_label=97x33+381+43
# Qt's own window frame on Wayland (the "bradient" decoration): 3 pixels at the
# sides and bottom, a 30-pixel title bar; the title is drawn between the
# window icon, which ends 35 pixels from the frame's left edge, and the
# minimize button, 77 pixels from its right edge, and cut off beyond them.
readonly frame_side=3 title_bar=30 title_left=35 title_right=77
# Its close box: 18 pixels square, 8 from the frame's right edge, centred in
# the title bar; drawn in the window text colour, black, while the window is
# active, and grey while it is not.
readonly close_box=18 close_box_from_right=8 active_pen='srgb(0,0,0)'
# The age list has the focus at start, its frame drawn in the highlight colour
# (at its left edge, in window coordinates).
readonly age_list_edge=321,166 focus_colour='srgb(65,173,255)'
# Years lost in a row, each compared with X11; a won year starts the count
# again, and the presses are bounded, so a game that never plays cannot loop.
readonly years_to_play=3 most_presses=30
readonly close_attempts=3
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
            # The game's own lines, not its Wayland events.
            grep -av '^\[[ 0-9.]*\] ' "$work/$log.log" | tail -n 30 | sed 's/^/    /' >&2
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

# The colour of pixel X,Y of a picture.
pixel_of() { /usr/bin/convert "$1" -format "%[pixel:p{$2,$3}]" info:-; }

# Whether PICTURE shows PART, pixel for pixel, at its top left corner (both of a
# size: the whole of it), the drawn entrants aside.
same_game_panel() { "$find_image" "$1" "$2" --ignore "$drawn_entrants" >/dev/null; }

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb on any display from :90 to :189"
step "Xvfb answers on $DISPLAY"

# --- the pictures on X11 -------------------------------------------------------
QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
game_pid=$!
x11_window=$(timeout "$deadline" xdotool search --sync --onlyvisible --name "$caption_pattern" | head -n 1) ||
    fail "no game window on X11"
xdotool windowfocus --sync "$x11_window"
# Under Wayland the window is active at start, and its age list shows the
# focus: the picture is taken once the X11 window has taken the focus too.
until=$((SECONDS + deadline))
until capture_drawn "$x11_window" "$work/start-x11.png" "$deadline" &&
    [[ $(pixel_of "$work/start-x11.png" ${age_list_edge/,/ }) == "$focus_colour" ]]; do
    (( SECONDS < until )) || fail "the X11 window never showed its age list with the focus"
done
[[ $(/usr/bin/identify -format '%wx%h' "$work/start-x11.png") == "${width}x${height}" ]] ||
    fail "the X11 window is $(/usr/bin/identify -format '%wx%h' "$work/start-x11.png"), not ${width}x${height}"

xdotool key Tab Return
box=$(timeout "$deadline" xdotool search --sync --onlyvisible --name "$reminder_pattern" | head -n 1) ||
    fail "no reminder box on X11 after Tab, Return"
xdotool windowfocus --sync "$box"
capture_drawn "$box" "$work/reminder-x11.png" "$deadline" || fail "the reminder box on X11 was never drawn"
xdotool key Return
until=$((SECONDS + deadline))
while [[ -n $(xdotool search --onlyvisible --name "$reminder_pattern" 2>/dev/null) ]]; do
    (( SECONDS < until )) || fail "Return did not close the reminder box on X11"
    sleep 0.1
done
xdotool windowfocus --sync "$x11_window"
xdotool key shift+Tab Down Tab Return
# The game panel is taken once it shows: the banner shows the year then.
year_of() { /usr/bin/convert "$1" -crop "$year_label" +repage "$2"; }
year_of "$work/start-x11.png" "$work/no-year.png"
until=$((SECONDS + deadline))
until capture_drawn "$x11_window" "$work/game-x11.png" "$deadline" && year_of "$work/game-x11.png" "$work/year.png" &&
    (( $(difference "$work/year.png" "$work/no-year.png") > 0 )); do
    (( SECONDS < until )) || fail "Set pressed with Return showed no game panel on X11"
done

# The game panel after each year lost in a row, for the same years under
# Wayland. A lost year shows the next year and status line at once; a won one
# changes nothing until its box shows, over the window: a capture that differs
# from the last, with no box found after it was taken, is a lost year. The box
# is answered Yes, and the game starts again.
x11_box() { { xdotool search --onlyvisible --name "$win_pattern" 2>/dev/null || true; } | head -n 1; }
lost=0 presses=0 shown=$work/game-x11.png
while (( lost < years_to_play )); do
    (( presses < most_presses )) || fail "$most_presses presses of Return on X11 lost no $years_to_play years in a row"
    xdotool key Return
    presses=$((presses + 1))
    until=$((SECONDS + deadline))
    while :; do
        process_running "$game_pid" || fail "the game ended while playing on X11"
        (( SECONDS < until )) || fail "Return played no year on X11"
        capture_drawn "$x11_window" "$work/now.png" "$deadline" || fail "the X11 window never settled"
        box=$(x11_box)
        if [[ -n $box ]]; then
            xdotool windowfocus --sync "$box"
            xdotool key Return
            until=$((SECONDS + deadline))
            while [[ -n $(x11_box) ]]; do
                (( SECONDS < until )) || fail "Return did not answer the win box on X11"
                sleep 0.1
            done
            xdotool windowfocus --sync "$x11_window"
            until capture_drawn "$x11_window" "$work/now.png" "$deadline" &&
                same_game_panel "$work/now.png" "$work/game-x11.png"; do
                (( SECONDS < until )) || fail "Yes in the win box did not start the game again on X11"
            done
            step "X11: a year won, answered Yes"
            lost=0 shown=$work/game-x11.png
            break
        fi
        if ! same_game_panel "$work/now.png" "$shown"; then
            lost=$((lost + 1)) shown=$work/lost-$lost-x11.png
            mv "$work/now.png" "$shown"
            break
        fi
    done
done
stop "$game_pid"
game_pid=
step "X11: took the start, the reminder box, the game panel and $years_to_play years lost"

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

# WAYLAND_DEBUG: the game logs every Wayland event it receives (lines
# beginning with a time stamp in brackets), among them the pointer's.
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
    "$game" >"$work/game.log" 2>&1 &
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

# Whether the window, as weston's last captured output shows it, is active:
# its title bar is as when it was first active.
is_active() {
    title_bar_of_window "$work/bar.png"
    (( $(difference "$work/bar.png" "$work/bar-active.png") == 0 ))
}

# Waits until the window is active again: keys sent before would reach no
# window, or a box over it.
wait_until_active() {
    local what=$1 until=$((SECONDS + deadline))
    while (( SECONDS < until )); do
        /usr/bin/import -window "$output" "$work/screen.png"
        is_active && return 0
        sleep 0.1
    done
    fail "the window did not become active again after $what"
}

pixel() { pixel_of "$work/screen.png" "$1" "$2"; }

# Waits until the window framed from LEFT, TOP, WIDTH wide, is active in
# weston's output: its close box is drawn black.
wait_until_framed_active() {
    local what=$1 left=$2 top=$3 frame_width=$4 until=$((SECONDS + deadline))
    while (( SECONDS < until )); do
        /usr/bin/import -window "$output" "$work/screen.png"
        [[ $(pixel $((left + frame_width - close_box_from_right - close_box / 2)) \
            $((top + title_bar / 2))) == "$active_pen" ]] && return 0
        sleep 0.1
    done
    fail "$what never became active"
}

wait_for_picture "the window at start" "$work/start-x11.png"
window_x=$found_x window_y=$found_y
# Right around the client area lies Qt's frame, not more of the window.
for point in "$((window_x - 1)) $((window_y + height / 2))" "$((window_x + width)) $((window_y + height / 2))" \
    "$((window_x + width / 2)) $((window_y + height))"; do
    read -r px py <<<"$point"
    [[ $(pixel "$px" "$py") != "srgb(240,240,240)" ]] ||
        fail "the window's panel colour goes on beyond ${width}x${height} at $px,$py"
done
# Its first frame may be drawn before weston makes it active.
wait_until_framed_active "the window" $((window_x - frame_side)) $((window_y - title_bar)) \
    $((width + 2 * frame_side))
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
wait_until_framed_active "the reminder box" $((box_x - frame_side)) $((box_y - title_bar)) "$frame_width"
xdotool key Return
wait_until_active "the reminder box"

xdotool key shift+Tab Down Tab Return
wait_for_picture "the game panel" "$work/game-x11.png" --ignore "$drawn_entrants"
(( found_x == window_x && found_y == window_y )) || fail "the window moved"
step "age 18 chosen with Down, Set pressed with Return: the game panel shows as on X11"

client() { /usr/bin/convert "$work/screen.png" -crop "${width}x${height}+$window_x+$window_y" +repage "$1"; }
# Whether the window, in weston's last captured output, shows the game panel
# of PICTURE, the drawn entrants aside.
shows() {
    client "$work/client.png"
    same_game_panel "$work/client.png" "$1"
}

# Return is pressed once the window is active, with no box over it. A lost
# year shows the next year as on X11; a won year's box takes the focus from
# the window, and Return answers Yes once more.
lost=0 presses=0 shown=$work/game-x11.png
while (( lost < years_to_play )); do
    (( presses < most_presses )) || fail "$most_presses presses of Return lost no $years_to_play years in a row"
    wait_until_active "the year before"
    xdotool key Return
    presses=$((presses + 1))
    outcome= until=$((SECONDS + deadline))
    while [[ -z $outcome ]]; do
        process_running "$game_pid" || fail "the game ended while playing"
        (( SECONDS < until )) || fail "Return played no year, lost as on X11 or won"
        sleep 0.1
        /usr/bin/import -window "$output" "$work/screen.png"
        if ! is_active; then
            outcome=won
        elif shows "$work/lost-$((lost + 1))-x11.png"; then
            outcome=lost
        fi
    done
    if [[ $outcome == won ]]; then
        step "a year was won: Return answers Yes"
        xdotool key Return
        until=$((SECONDS + deadline))
        until /usr/bin/import -window "$output" "$work/screen.png" && is_active && shows "$work/game-x11.png"; do
            (( SECONDS < until )) || fail "Yes in the win box did not start the game again as on X11"
            sleep 0.1
        done
        lost=0 shown=$work/game-x11.png
        continue
    fi
    lost=$((lost + 1)) shown=$work/lost-$lost-x11.png
    step "Return played a year, lost, shown as on X11 ($lost in a row)"
done

# --- the close box ------------------------------------------------------------------------
frame_left=$((window_x - frame_side)) frame_top=$((window_y - title_bar)) frame_width=$((width + 2 * frame_side))
# The close box in the coordinates of the game's surface, which takes in the frame.
close_left=$((frame_width - close_box_from_right - close_box)) close_top=$(((title_bar - close_box) / 2))

# What the game received of the left button in its log from byte $1 on:
# "close box" once pressed and released there, where it was pressed when
# elsewhere, nothing before a press and release.
click_received() {
    tail -c +"$(($1 + 1))" "$work/game.log" | awk -v left="$close_left" -v top="$close_top" \
        -v size="$close_box" '
        function inside() { return x >= left && x < left + size && y >= top && y < top + size }
        /^\[[ 0-9.]*\] wl_pointer@[0-9]+\.(enter|motion)\(/ {
            n = split(substr($0, index($0, "(") + 1), args, ", ")
            x = args[n - 1] + 0; y = args[n] + 0
        }
        /^\[[ 0-9.]*\] wl_pointer@[0-9]+\.leave\(/ { x = y = -1 }
        /^\[[ 0-9.]*\] wl_pointer@[0-9]+\.button\(.*, 272, 1\)$/ {
            pressed = inside(); at = int(x) "," int(y)
        }
        /^\[[ 0-9.]*\] wl_pointer@[0-9]+\.button\(.*, 272, 0\)$/ && at != "" {
            result = pressed && inside() ? "close box" : at
        }
        END { print result }'
}

# The pointer comes in from the screen's corner, outside weston's window, as a
# player's mouse would: weston's X11 output follows it from where it enters,
# and one inside from the start (the middle of the Xvfb screen) was placed
# wrongly by the moves after. It rests on the panel while the window is
# checked, since weston draws it into its output.
for (( attempt = 1; ; attempt++ )); do
    xdotool mousemove --sync 1599 999
    xdotool mousemove --window "$output" 640 10
    until=$((SECONDS + deadline))
    until /usr/bin/import -window "$output" "$work/screen.png" && is_active && shows "$shown"; do
        (( SECONDS < until )) || fail "the window did not show the last year, active, before its close box was clicked"
        sleep 0.1
    done
    offset=$(stat -c %s "$work/game.log")
    xdotool mousemove --sync 1599 999
    xdotool mousemove --window "$output" $((frame_left + close_left + close_box / 2)) \
        $((frame_top + close_top + close_box / 2)) click 1
    received= until=$((SECONDS + deadline))
    while process_running "$game_pid" && (( SECONDS < until )); do
        received=$(click_received "$offset")
        [[ -n $received ]] && break
        sleep 0.1
    done
    received=$(click_received "$offset")
    [[ $received == "close box" ]] || ! process_running "$game_pid" && break
    if [[ -n $received ]]; then
        received="the game received it at $received, beside the close box"
    else
        received="the game received no click within $deadline s"
    fi
    (( attempt < close_attempts )) || fail "none of $close_attempts clicks reached the close box: $received"
    step "a click on the close box went astray ($received): clicking again, $((attempt + 1)) of $close_attempts"
done
[[ $received == "close box" ]] && step "the game received the click on its close box"
if ! wait_for_exit "$game_pid" "$exit_deadline"; then
    echo "wayland: the game's last Wayland messages since the click (frames aside):" >&2
    tail -c +"$((offset + 1))" "$work/game.log" | grep -a '^\[[ 0-9.]*\] ' |
        grep -av 'wl_callback@\|\.frame(' | tail -n 40 | sed 's/^/    /' >&2
    /usr/bin/import -window "$output" "${TMPDIR:-/tmp}/quindor-wayland-fail.png" || true
    print_stacks "$game_pid"
    fail "the game still runs $exit_deadline s after it received a click on its close box (screen kept in ${TMPDIR:-/tmp}/quindor-wayland-fail.png)"
fi
game_pid=
(( exit_status == 0 )) || fail "after the close box the game exited with status $exit_status"
step "the close box ended the game with status 0"
step "PASS"
