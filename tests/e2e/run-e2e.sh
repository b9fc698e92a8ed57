#!/usr/bin/env bash
# Plays the game under a private Xvfb the way a person would: choose an age,
# press Set, play a few years, then close the window with its close box. Then
# once more, with a burst of play clicks followed at once by the close box.
# Usage: run-e2e.sh GAME SEND-WM-DELETE
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 GAME SEND-WM-DELETE" >&2
    exit 2
fi
game=$1
send_delete=$2

readonly caption_pattern='^Quindor \(feel your real chance to win\)$'
readonly win_pattern='^Congratulations!$'
readonly reminder_pattern='^Important$'
readonly width=603 height=262
# The play button, in window coordinates.
readonly play_x=296 play_y=181
# Banner year and situation text; the play button stays out of it.
readonly text_area=603x168+0+0
# More years make a win, and the answer to it, likely.
readonly years_to_play=${QUINDOR_E2E_YEARS:-4}
# Play clicks sent together with the close request.
readonly burst_clicks=20
readonly skip_status=77
# How long to wait for anything the game should do. Generous: a busy machine
# may be slow, and a healthy game gets there long before.
readonly deadline_seconds=60

step() { echo "e2e: $*"; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-e2e.XXXXXX")
game_pid=

fail() {
    echo "e2e: FAIL: $*" >&2
    if [[ -s $work/game.log ]]; then
        echo "e2e: game output:" >&2
        sed 's/^/    /' "$work/game.log" >&2
    fi
    exit 1
}

cleanup() {
    local status=$?
    if [[ -n $game_pid ]] && kill -0 "$game_pid" 2>/dev/null; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

for tool in Xvfb xdpyinfo xdotool xwininfo xprop /usr/bin/import /usr/bin/compare /usr/bin/convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e: SKIP: $tool is not installed" >&2
        exit "$skip_status"
    fi
done
[[ -x $game ]] || fail "game binary not found: $game"
[[ -x $send_delete ]] || fail "close helper not found: $send_delete"

# Reaps the game and puts how it ended into $game_end.
game_end=
reap_game() {
    local status=0
    wait "$game_pid" 2>/dev/null || status=$?
    game_pid=
    if (( status > 128 )); then
        game_end="was killed by signal $((status - 128)) (SIG$(kill -l $((status - 128)) 2>/dev/null || echo '?'))"
    else
        game_end="exited with status $status"
    fi
    return "$status"
}

require_game() {
    process_running "$game_pid" && return 0
    reap_game || true
    fail "$1 the game $game_end"
}

# --- private X server -----------------------------------------------------
start_xvfb "$work/xvfb.log" || fail "could not start Xvfb on any display from :90 to :189"
step "Xvfb answers on $DISPLAY (pid $xvfb_pid)"

# --- start the game and find its window -----------------------------------
# Starts the game and puts its window into $window.
window=
start_game() {
    QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    step "started $game (pid $game_pid)"

    window=
    local end=$((SECONDS + deadline_seconds))
    while ((SECONDS < end)); do
        require_game "before showing its window"
        window=$(timeout 1 xdotool search --sync --onlyvisible --name "$caption_pattern" 2>/dev/null) || true
        [[ -n $window ]] && break
    done
    [[ -n $window ]] || fail "no visible window captioned 'Quindor (feel your real chance to win)' within $deadline_seconds s"
    (( $(wc -l <<<"$window") == 1 )) || fail "more than one game window: $(tr '\n' ' ' <<<"$window")"
    step "found the game window $window"
}
start_game

# --- size and fixed-size hints ---------------------------------------------
info=$(xwininfo -id "$window")
got_width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
got_height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
[[ $got_width == "$width" && $got_height == "$height" ]] ||
    fail "window is ${got_width}x${got_height}, expected ${width}x${height}"
step "window is ${width}x${height}"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: $width by $height\$" <<<"$hints" ||
    fail "minimum size is not $width by $height: $hints"
grep -q "maximum size: $width by $height\$" <<<"$hints" ||
    fail "maximum size is not $width by $height: $hints"
step "WM_NORMAL_HINTS fix the size: minimum = maximum = $width by $height"

# --- helpers on the live window ------------------------------------------------
# Captures the text area of the window into a new file named by $shot_file.
shot=0
shot_file=
capture() {
    shot=$((shot + 1))
    shot_file=$work/shot$shot.png
    /usr/bin/import -window "$window" "$work/full.png" ||
        fail "could not capture the window"
    /usr/bin/convert "$work/full.png" -crop "$text_area" +repage "$shot_file"
}

# The same, once the window is drawn and its picture has settled: the picture
# to compare the next with.
capture_settled() {
    shot=$((shot + 1))
    shot_file=$work/shot$shot.png
    capture_drawn "$window" "$work/full.png" "$deadline_seconds" ||
        fail "the window's picture did not settle within $deadline_seconds s"
    /usr/bin/convert "$work/full.png" -crop "$text_area" +repage "$shot_file"
}

# Pixels that differ between two captures.
difference() {
    local out
    out=$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1) || true
    awk '{ printf "%d\n", $1 }' <<<"$out"
}

# The first visible window whose name matches, or nothing.
visible() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n 1
}

answer_win() {
    local box=$1
    step "won a Green Card: answering Yes to play again"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    local end=$((SECONDS + deadline_seconds))
    while ((SECONDS < end)); do
        [[ -z $(visible "$win_pattern") ]] && return 0
        sleep 0.1
    done
    fail "the 'Congratulations!' box did not close after Return"
}

# --- choose an age and start ---------------------------------------------------
# The keys go to the window that has the focus, in the order sent; Set then
# shows the game panel, or the reminder box if Down chose no age.
choose_age_and_set() {
    local age_panel end=$((SECONDS + deadline_seconds))
    xdotool windowfocus --sync "$window"
    capture_settled
    age_panel=$shot_file
    xdotool key Down Tab space
    while ((SECONDS < end)); do
        require_game "after pressing Set"
        capture
        [[ -z $(visible "$reminder_pattern") ]] ||
            fail "the game asked for an age: Down did not choose one"
        if (( $(difference "$age_panel" "$shot_file") > 500 )); then
            step "chose age 18 with the keyboard and pressed Set: the game panel shows"
            return 0
        fi
        sleep 0.1
    done
    fail "the window did not change after pressing Set"
}
choose_age_and_set

# --- play a few years --------------------------------------------------------
# The pointer rests on the play button, outside the text area compared. A won
# year changes nothing in the window until its box shows, over the window: a
# capture that differs from the last, with no box shown after it was taken,
# is a lost year, and none is left asking when the window is closed.
xdotool mousemove --window "$window" "$play_x" "$play_y"
capture_settled
last=$shot_file
for (( year = 1; year <= years_to_play; year++ )); do
    xdotool click 1
    won=no
    played=no
    end=$((SECONDS + deadline_seconds))
    while ((SECONDS < end)); do
        require_game "playing year $year"
        capture
        box=$(visible "$win_pattern")
        if [[ -n $box ]]; then
            answer_win "$box"
            won=yes
            played=yes
            break
        fi
        if (( $(difference "$last" "$shot_file") > 500 )); then
            played=yes
            break
        fi
        sleep 0.1
    done
    [[ $played == yes ]] || fail "clicking play did not play year $year within $deadline_seconds s"
    capture_settled
    last=$shot_file
    step "played year $year$([[ $won == yes ]] && echo ' (won, started again)')"
done

# --- still there ------------------------------------------------------------------
require_game "after playing"
xwininfo -id "$window" >/dev/null 2>&1 || fail "the game window $window is gone"
[[ $(visible "$caption_pattern") == "$window" ]] || fail "the game window is no longer visible"
step "game is running and its window is still shown"

# --- close box -----------------------------------------------------------------
"$send_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
step "sent WM_DELETE_WINDOW"
end=$((SECONDS + deadline_seconds))
while ((SECONDS < end)) && process_running "$game_pid"; do
    sleep 0.1
done
process_running "$game_pid" && fail "the game still runs $deadline_seconds s after WM_DELETE_WINDOW"
reap_game || fail "after WM_DELETE_WINDOW the game $game_end"
step "the game exited with status 0"

# --- a burst of clicks, then the close box at once ---------------------------------
# The game is stopped while the clicks and the close request are sent, so it
# receives them together, as a busy program would: the close arrives while the
# first year is drawn and the other clicks wait. The game must end with status 0
# and never show the win box after the close.
start_game
choose_age_and_set
xdotool mousemove --window "$window" "$play_x" "$play_y"
kill -STOP "$game_pid"
xdotool click --repeat "$burst_clicks" --delay 1 1 ||
    { kill -CONT "$game_pid"; fail "could not send the burst of clicks"; }
"$send_delete" "$window" ||
    { kill -CONT "$game_pid"; fail "could not send WM_DELETE_WINDOW"; }
kill -CONT "$game_pid"
step "sent $burst_clicks clicks on play and WM_DELETE_WINDOW together"
end=$((SECONDS + deadline_seconds))
while ((SECONDS < end)) && process_running "$game_pid"; do
    [[ -z $(visible "$win_pattern") ]] ||
        fail "the 'Congratulations!' box appeared after the close request"
    sleep 0.1
done
process_running "$game_pid" && fail "the game still runs $deadline_seconds s after the burst and WM_DELETE_WINDOW"
reap_game || fail "after the burst and WM_DELETE_WINDOW the game $game_end"
step "the game exited with status 0 and showed no win box"
step "PASS"
