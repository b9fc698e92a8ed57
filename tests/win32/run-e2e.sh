#!/usr/bin/env bash
# Plays quindor.exe under Wine on a private Xvfb the way a person would, with
# real input (xdotool), and reads the window back from outside (quindor_probe.exe):
#   1. at 96 dpi: the reminder, an age chosen with the keyboard, Set, years played
#      with the mouse, both links (a recording browser in the prefix), the close box;
#   2. a run played until a year is won, with bursts of clicks, answered No;
#   3. at 192 dpi: the window twice the size, then the close box.
# Each run must end with exit status 0. The game runs with the stand-in for UI
# Automation (installed by INSTALL-STAND-IN.EXE), which records what screen
# readers are told: each new game and lost year once, as the window shows it,
# nothing for the boxes, nothing after the close. Screenshots of both panels at
# both dpis are kept in SHOTS for people to look at.
# Usage: run-e2e.sh QUINDOR.EXE PROBE.EXE INSTALL-STAND-IN.EXE SHOTS
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 QUINDOR.EXE PROBE.EXE INSTALL-STAND-IN.EXE SHOTS" >&2
    exit 2
fi
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
install_stand_in=$(readlink -f "$3")
shots=$4
readonly skip_status=77
readonly caption='Quindor (feel your real chance to win)'
readonly deadline_seconds=60

step() { echo "e2e: $*"; }

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"

# shellcheck source=../../cmake/wine-common.sh
source "$root/cmake/wine-common.sh"
# shellcheck source=../../cmake/wine-desktop.sh
source "$root/cmake/wine-desktop.sh"
for tool in "$wine" Xvfb xdpyinfo xdotool /usr/bin/import /usr/bin/convert; do
    if [[ -z $tool ]] || ! command -v "$tool" >/dev/null; then
        echo "e2e: SKIP: ${tool:-wine64} is not installed (Debian packages wine64, xvfb, x11-utils, xdotool, imagemagick)" >&2
        exit "$skip_status"
    fi
done
# The prefix of this build tree's desktop runs, beside the headless one of wine-run.sh.
wine_desktop_prefix "$game" wine-desktop-prefix || exit 2

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-win-e2e.XXXXXX")
# What the stand-in for UI Automation records of the game's calls, one line a
# call (tests/win32/AutomationRecords.h), in a file Wine names on drive Z:.
record=$work/automation.txt
export QUINDOR_AUTOMATION_RECORD="Z:${record//\//\\}"
mkdir -p "$shots"
game_pid=

fail() {
    echo "e2e: FAIL: $*" >&2
    [[ -s $work/game.log ]] && sed 's/^/    game: /' "$work/game.log" >&2
    [[ -s $work/state ]] && sed 's/^/    window: /' "$work/state" >&2
    [[ -s $record ]] && sed 's/^/    told: /' "$record" >&2
    exit 1
}

cleanup() {
    local status=$?
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_xvfb "$work/xvfb.log" || fail "could not start Xvfb"
step "Xvfb answers on $DISPLAY"


# --- the prefix: fonts, a virtual desktop, a recording browser, the dpi --------
recorder=$WINEPREFIX/record-browser.sh
opened=$WINEPREFIX/opened.txt
use_dpi() {
    mkdir -p "$WINEPREFIX"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened" >"$recorder"
    chmod +x "$recorder"
    wine_desktop "$1" "$recorder"
}

# --- reading the window ----------------------------------------------------------
# Reads the window into $work/state; fails when the probe cannot.
# (A Windows console program ends its lines with CR LF.)
read_window() {
    "$wine" "$probe" 2>/dev/null | tr -d '\r' >"$work/state"
    [[ ${PIPESTATUS[0]} == 0 ]]
}
# A field of a control's line: field NAME N (2 visible, 3 left, 4 top, 5 width, 6 height, 7 text).
field() { awk -F'|' -v name="$1" -v n="$2" '$1 == name { print $n }' "$work/state"; }
text_of() { field "$1" 7; }
visible() { [[ $(field "$1" 2) == 1 ]]; }
centre_of() {
    echo "$(( $(field "$1" 3) + ${2:-$(( $(field "$1" 5) / 2 ))} ))" "$(( $(field "$1" 4) + $(field "$1" 6) / 2 ))"
}
box() { "$wine" "$probe" box 2>/dev/null | tr -d '\r' | grep -F "box|$1|" || true; }
# For wait_for, which runs its command afresh on every poll.
box_shown() { [[ -n $(box "$1") ]]; }
box_gone() { [[ -z $(box "$1") ]]; }

# Waits, polling, until the command succeeds; fails after the deadline.
wait_for() {
    local what=$1
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        ((SECONDS < end)) || fail "no $what within $deadline_seconds s"
        sleep 0.2
    done
}

# --- what screen readers are told (the stand-in's records) ----------------------
# How many notifications the game has raised since it started.
told_count() { grep -c "^notification"$'\t' "$record" || true; }
told_at_least() { (($(told_count) >= $1)); }
# The fields of the last notification, in last_told; line breaks as the probe shows them.
declare -A last_told
read_told() {
    local field
    last_told=()
    while IFS= read -r field; do
        last_told[${field%%=*}]=${field#*=}
    done < <(awk -F'\t' '$1 == "notification" { last = $0 }
        END { n = split(last, f, "\t"); for (i = 2; i <= n; i++) { gsub(/\\r/, "", f[i]); print f[i] } }' "$record")
}
# Waits for the game's notification COUNT, checks that no other came, and that
# it tells what the window shows now as the game means it to: the status line,
# then the year, age and money; as the outcome of the player's press, the most
# recent superseding the others; from the game's own provider for its window;
# the window already showing all of it, the focus on the play button.
expect_told() {
    local count=$1 age spent want pair label
    wait_for "notification $count" told_at_least "$count"
    (($(told_count) == count)) || fail "$(told_count) notifications where $count were due"
    wait_for "the window read after notification $count" read_window
    read_told
    age=$(sed -nE 's/.*you will be ([0-9]+) years old.*/\1/p' <<<"$(text_of infoLabel)")
    spent=$(sed -nE 's/.*You have spent \$([0-9]+) until now.*/\1/p' <<<"$(text_of infoLabel)")
    want="$(text_of statusLabel) Now it is $(text_of currentYearLabel): you are $age years old and have spent \$$spent."
    [[ ${last_told[text]-} == "$want" ]] || fail "told '${last_told[text]-}' where the window shows '$want'"
    for pair in kind=ActionCompleted processing=MostRecent activity=Quindor.Year provider=own \
        'options=ServerSideProvider|UseComThreading' class=MainFrm windowShown=yes focus=play \
        strings=BSTR result=S_OK; do
        [[ ${last_told[${pair%%=*}]-} == "${pair#*=}" ]] ||
            fail "notification $count: ${pair%%=*} is '${last_told[${pair%%=*}]-}', not '${pair#*=}'"
    done
    for label in statusLabel currentYearLabel infoLabel; do
        [[ ${last_told[shows.$label]-} == "$(text_of "$label")" ]] ||
            fail "notification $count came while $label showed '${last_told[shows.$label]-}'"
    done
}
# After the close box: the game let UI Automation go of its provider, last.
expect_disconnected() {
    [[ $(tail -n 1 "$record") == disconnect$'\t'provider=own$'\t'released=yes$'\t'result=S_OK ]] ||
        fail "the game's end did not disconnect its provider: $(tail -n 1 "$record")"
}

start_game() {
    : >"$record"
    "$wine" "$game" >"$work/game.log" 2>&1 &
    game_pid=$!
    wait_for "visible game window" window_shown
}
window_shown() { read_window && visible MainFrm; }
game_panel_shown() { read_window && visible mainFrame; }

# The game's exit status once it has ended by itself.
game_status=
wait_for_end() {
    wait_for_exit "$game_pid" "$deadline_seconds" ||
        fail "the game still runs $deadline_seconds s after $1"
    game_status=$exit_status
    game_pid=
}

click() {
    read -r x y <<<"$(centre_of "$@")"
    xdotool mousemove "$x" "$y" click 1
}

# The window's title bar has its close box at the right end.
click_close_box() {
    read_window
    local top right bar
    top=$(field frame 4)
    right=$(($(field MainFrm 3) + $(field MainFrm 5)))
    bar=$(($(field MainFrm 4) - top))
    xdotool mousemove $((right - bar / 2)) $((top + bar / 2)) click 1
}

# Saves the window with its title bar as NAME.png in the screenshot folder.
screenshot() {
    read_window
    /usr/bin/import -window root "$work/root.png"
    /usr/bin/convert "$work/root.png" \
        -crop "$(field frame 5)x$(field frame 6)+$(field frame 3)+$(field frame 4)" +repage \
        "$shots/$1.png"
    step "screenshot $shots/$1.png"
}

# The window may still be taking its size when it first shows: polled.
client_is() { read_window && [[ $(field MainFrm 5)x$(field MainFrm 6) == "$1" ]]; }
expect_client() {
    wait_for "client area of $1 (last read: $(field MainFrm 5)x$(field MainFrm 6))" client_is "$1"
    [[ $(text_of MainFrm) == "$caption" ]] || fail "the caption is '$(text_of MainFrm)'"
}

year=$(date +%Y)

# --- 1. a game at 96 dpi -------------------------------------------------------
use_dpi 96
"$wine" "$install_stand_in" quindor.exe >"$work/install.log" 2>&1 ||
    fail "could not install the stand-in for UI Automation: $(cat "$work/install.log")"
step "the stand-in for UI Automation installed for quindor.exe"
start_game
expect_client 603x262
visible ageFrame && ! visible mainFrame || fail "the age panel is not the one shown"
[[ $(text_of ageCombo) == "-1:" ]] || fail "an age is chosen at start: $(text_of ageCombo)"
step "window 603x262, age panel shown, no age chosen"
screenshot quindor-96dpi-age

xdotool key Tab space
wait_for "reminder box" box_shown Important
[[ $(box Important) == "box|Important|Please make your choice!" ]] || fail "reminder: $(box Important)"
xdotool key Return
wait_for "reminder to close" box_gone Important
(($(told_count) == 0)) || fail "the reminder raised a notification of its own"
step "Set without an age: the reminder, closed with Return; no notification"

xdotool key shift+Tab Down Tab space
wait_for "game panel" game_panel_shown
read_window
[[ $(text_of currentYearLabel) == "$year" ]] || fail "year label: $(text_of currentYearLabel)"
[[ $(text_of statusLabel) == "Please try to win USA Green Card." ]] || fail "status: $(text_of statusLabel)"
[[ $(text_of infoLabel) == *"In the year $year you will be 18 years old.\\nYou have spent \$0 until now." ]] ||
    fail "situation: $(text_of infoLabel)"
expect_told 1
step "chose 18 with Down, pressed Set with the keyboard: the game of $year, told once"

# Clicks play and waits for that year's outcome, left in year_outcome: "lost"
# once the status and situation show the next year, or "won" once the win box
# is up; it is answered Yes, which starts a new game at the same age. Either
# is told once more.
year_outcome=
play_year() {
    read_window
    local before told_before
    before=$(text_of infoLabel)
    told_before=$(told_count)
    click play
    local end=$((SECONDS + deadline_seconds))
    while :; do
        if box_shown 'Congratulations!'; then
            xdotool key Return
            wait_for "the win box to close after Yes" box_gone 'Congratulations!'
            year_outcome=won
            expect_told $((told_before + 1))
            return
        fi
        if read_window && [[ $(text_of statusLabel) == Unfortunately* && $(text_of infoLabel) != "$before" ]]; then
            year_outcome=lost
            expect_told $((told_before + 1))
            return
        fi
        ((SECONDS < end)) || fail "clicking play changed nothing"
        sleep 0.2
    done
}
step_year() {
    if [[ $year_outcome == won ]]; then
        step "$1: won the year, answered Yes: a new game"
    else
        step "$1: $(text_of statusLabel)"
    fi
}

for ((played = 1; played <= 3; played++)); do
    play_year
    step_year "clicked play"
done
[[ $(text_of infoLabel) == *"You have spent \$"*" until now." ]] || fail "situation: $(text_of infoLabel)"
screenshot quindor-96dpi-game

: >"$WINEPREFIX/opened.txt"
click korvalLabel
click authorLabel
wait_for "both addresses handed to the browser" \
    sh -c "grep -qx 'http://www.korval.example/' '$opened' && grep -qx 'mailto:author@korval.example' '$opened'"
step "the links opened http://www.korval.example/ and mailto:author@korval.example"

click_close_box
wait_for_end "the close box"
((game_status == 0)) || fail "after the close box the game exited with status $game_status"
expect_disconnected
step "closed with the close box: exit status 0, nothing told after, its provider disconnected"

# --- 2. played until a year is won, answered No ---------------------------------
start_game
xdotool key Down Tab space
wait_for "game panel" game_panel_shown
read_window
# The left end of the play button, where the win box, centred on the window, does not lie.
read -r x y <<<"$(centre_of play 12)"
end=$((SECONDS + deadline_seconds))
until [[ -n $(box 'Congratulations!') ]]; do
    ((SECONDS < end)) || fail "no year won in $deadline_seconds s of clicking"
    process_running "$game_pid" || fail "the game ended while playing"
    xdotool mousemove "$x" "$y" click --repeat 40 --delay 15 1
done
win=$(box 'Congratulations!')
[[ $win == "box|Congratulations!|You win USA Green Card!\\nNow is the year "*"You are now "*"Do you want to play again?" ]] ||
    fail "win box: $win"
# Every drawn year before the win was lost and told, once, in order; the win box told nothing.
won_year=$(sed -nE 's/.*Now is the year ([0-9]+)\..*/\1/p' <<<"$win")
(($(told_count) == 1 + won_year - year)) ||
    fail "$(told_count) notifications for a game of $((won_year - year)) lost years"
read_told
if ((won_year > year)); then
    [[ ${last_told[text]} == "Unfortunately you did not win the USA Green Card in the year $((won_year - 1)). Please try again. Now it is $won_year: "* ]] ||
        fail "the last notification before the win: ${last_told[text]}"
fi
xdotool key n
wait_for_end "answering No"
((game_status == 0)) || fail "after No the game exited with status $game_status"
(($(told_count) == 1 + won_year - year)) || fail "a notification after the win box"
step "won a year after $((won_year - year)) lost ones, each told once; answered No: exit status 0"

# --- 3. at 192 dpi --------------------------------------------------------------
use_dpi 192
start_game
expect_client 1206x524
[[ $(field ageCombo 5)x$(field ageCombo 6) == 88x42 ]] || fail "age list at 192 dpi: $(field ageCombo 5)x$(field ageCombo 6)"
step "at 192 dpi: window 1206x524, the age list 88x42"
screenshot quindor-192dpi-age
xdotool key Down Tab space
wait_for "game panel" game_panel_shown
expect_told 1
# Until a lost year shows; a game won at once is answered Yes and played on.
for ((played = 1; ; played++)); do
    play_year
    step_year "clicked play at 192 dpi"
    [[ $year_outcome == lost ]] && break
    ((played < 5)) || fail "won every one of $played years at 192 dpi"
done
screenshot quindor-192dpi-game
click_close_box
wait_for_end "the close box at 192 dpi"
((game_status == 0)) || fail "at 192 dpi the game exited with status $game_status"
expect_disconnected
step "closed with the close box at 192 dpi: exit status 0"
step "PASS"
