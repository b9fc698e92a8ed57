#!/usr/bin/env bash
# A blind player's game, heard through the real screen reader: Orca runs on a
# private Xvfb with a window manager (openbox), a private session bus and its
# accessibility bus, with its debug log and a speech server that speaks
# nowhere (orca/silent_speech.py). The game is played with the keyboard only
# (xdotool: arrow keys, Tab, Return, Space, keypad Enter for Orca's "where am
# I", Alt+F4), and every step checks what Orca said, from the log's "SPEECH
# OUTPUT" lines:
# - the window, and the age list by its name and role;
# - each age chosen with Down in the closed list, and "where am I" with the age;
# - Set as a push button, and Return on it: the start status and situation;
# - three years played with Return and Space: each year's status line and the
#   new year, age and money; "where am I" on the play button, once as it comes
#   and once with Orca held still until Qt has given up waiting for its answer
#   and handed the key to the game: it must still read the same status line,
#   and no year may have been played by it;
# - play on until a year is won (about one in 90 to 180; at most
#   $QUINDOR_ORCA_MAX_YEARS presses): the win box's title, message and Yes;
#   Return answers Yes and the new game is announced;
# - Alt+F4 closes the window and the game exits with status 0.
# Every year's news heard is counted against the years played, so a year that
# no play key played is caught wherever its news falls.
# No step depends on how soon Orca answers a key: Qt 6.4 waits 100 ms for
# Orca's verdict on each key (consumed or not) and then hands the key to the
# game anyway; on a busy machine that is often too short. Each step waits for
# what Orca says and, after keypad Enter (the one key Orca consumes here), for
# Orca to be done with its release too, before the next key.
# What Orca said, step by step, is printed at the end, and written as
# Markdown to $QUINDOR_ORCA_TRANSCRIPT when that is set.
# Skipped (status 77) where Orca or the session's programs are not installed.
# Usage: run-orca.sh GAME
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 GAME" >&2
    exit 2
fi
game=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=orca/game.sh
source "$here/orca/game.sh"
readonly caption='Quindor (feel your real chance to win)'

step_note() { echo "orca: $*"; }

require_session_programs

# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-orca.XXXXXX")
log=$work/orca.log
# shellcheck source=orca/session.sh
source "$here/orca/session.sh"

# How many key events the game's accessibility bridge (Qt 6.4) handed on to
# the game because Orca had not answered in time; it says so on stderr.
keys_handed_on_unanswered() {
    grep -c 'QSpiApplication::keyEventError' "$work/game.log" 2>/dev/null || true
}

readonly transcript_title="Orca 43 playing Quindor, keyboard only"

finished=no
orca_stopped=no
cleanup() {
    local status=$?
    if [[ $orca_stopped == yes ]]; then
        kill -CONT "$orca_pid" 2>/dev/null || true
    fi
    if [[ $finished == no && -s $log ]]; then
        transcript "$transcript_title" >&2 || true
    fi
    stop_orca_session
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_orca_session "$here/orca"

# --- the game, by keyboard --------------------------------------------------------------------
begin_step "The window opens"
game_offset=${step_offsets[-1]}
game_env=(QT_QPA_PLATFORM=xcb)
# A sanitizer build: the leak check stays on, with one more suppression for a leak
# of Qt's accessibility bridge (see lsan-screen-reader.supp), matched on whole stacks.
if [[ ${LSAN_OPTIONS:-} =~ (^|:)suppressions=([^:]*) ]]; then
    suppressions=${BASH_REMATCH[2]}
    cat "$suppressions" "$here/../sanitizers/lsan-screen-reader.supp" >"$work/lsan.supp"
    game_env+=("LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$suppressions/suppressions=$work/lsan.supp}"
               "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
fi
env "${game_env[@]}" "$game" >"$work/game.log" 2>&1 &
game_pid=$!
wait_seconds=$start_deadline expect "^$(literal "$caption")\$" "^Please select your age: combo box\.?\$"

ages=(18 19 20)
for age in "${ages[@]}"; do
    begin_step "Down in the closed age list"
    xdotool key Down
    expect "^notification $age\.?\$"
done
age=${ages[-1]}

begin_step "Where am I (keypad Enter) on the age list"
xdotool key KP_Enter
expect "^Please select your age: combo box\.?\$" "^$age\.?\$"
expect_release_processed KP_Enter

begin_step "Tab"
xdotool key Tab
expect "^Set push button\.?\$"

begin_step "Return on Set"
xdotool key Return
expect "^notification $(literal "$start_status") Now it is [0-9]+: you are $age years old and have spent \\\$0\.\$"
start_year=$(said | sed -nE "s/^notification .* Now it is ([0-9]+): you are $age years old.*/\1/p" | head -n 1)
year=$start_year spent=0 years_lost=0 last_status=$start_status
step_note "Set pressed with Return: the game starts in $year at age $age"

# Plays one year with the key; sets $won to yes when the year was won.
won=no
play_year() {
    local key=$1 loss win heard other
    loss="^notification Unfortunately you did not win the USA Green Card in the year $year\. Please try again\. Now it is $((year + 1)): you are $((age + 1)) years old and have spent \\\$$((spent + fee))\.\$"
    win="Congratulations!"
    xdotool key "$key"
    local until=$((SECONDS + deadline))
    while :; do
        heard=$(said)
        if grep -Eq -- "$loss" <<<"$heard"; then
            won=no
            last_status="Unfortunately you did not win the USA Green Card in the year $year. Please try again."
            year=$((year + 1)) age=$((age + 1)) spent=$((spent + fee))
            years_lost=$((years_lost + 1))
            return 0
        fi
        if grep -Fq -- "$win" <<<"$heard"; then
            won=yes
            return 0
        fi
        # The news of another year: a year played, or left out, by another key.
        if other=$(grep -E -m 1 '^notification Unfortunately you did not win' <<<"$heard"); then
            fail "after $key in $year Orca said: $other"
        fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended in year $year"
        (( SECONDS < until )) || fail "Orca did not say the news of $year after $key"
        sleep 0.05
    done
}

# Waits until the game window has the keyboard, for openbox and for the X
# server: once a box has closed, openbox gives the window the focus again, and
# a key sent before would reach no window, Alt+F4 none to close.
wait_for_game_focus() {
    local until=$((SECONDS + deadline))
    until [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == "$caption" &&
        $(xdotool getwindowfocus getwindowname 2>/dev/null) == "$caption" ]]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for its window to have the focus"
        (( SECONDS < until )) || fail "the game window did not get the focus back"
        sleep 0.05
    done
}

# The win box: its title, message and buttons; Return answers Yes and the new
# game starts from the chosen age and this year.
hear_win_and_play_again() {
    expect "Congratulations!" "You win USA Green Card!" "Now is the year $year\." \
        "You are now $age years old\." "Do you want to play again\?" "^Yes push button"
    step_note "won the year $year at age $age"
    begin_step "Return on Yes"
    xdotool key Return
    age=${ages[-1]} year=$start_year spent=0 last_status=$start_status
    expect "^notification $(literal "$start_status") Now it is $year: you are $age years old and have spent \\\$0\.\$"
    wait_for_game_focus
}

wins=0
keys=(Return space Return)
for key in "${keys[@]}"; do
    begin_step "$([[ $key == space ]] && echo Space || echo "$key") on the play button"
    play_year "$key"
    if [[ $won == yes ]]; then
        wins=$((wins + 1))
        hear_win_and_play_again
    fi
done
step_note "three years played by keyboard, each heard"

# Every year's news heard since the game started is of a year played with a
# play key, and every win of one: a year played by any other key is one too many.
check_years_heard() {
    local losses wins_heard
    losses=$(utterances_since "$game_offset" | grep -c '^notification Unfortunately you did not win' || true)
    wins_heard=$(utterances_since "$game_offset" | grep -c '^alert Congratulations!' || true)
    (( losses == years_lost )) ||
        fail "Orca announced $losses lost years where the play keys played $years_lost"
    (( wins_heard == wins )) || fail "Orca announced $wins_heard wins where the play keys won $wins"
}

# "Where am I" on the play button reads the caption, the role and, as the
# button's description, the last status line. What Orca reads is compared as
# soon as it says it: the status line of another year means that keypad Enter
# played a year. Then Orca is let finish with the key, and no year may have
# been played meanwhile.
hear_where_am_i_on_play() {
    local heard
    heard=$(await_utterance "^$(literal "$play_caption") push button")
    [[ $heard =~ ^"$play_caption push button"\.?" $last_status"$ ]] ||
        fail "where am I said \"$heard\" where the last status line is \"$last_status\""
    expect_release_processed KP_Enter
    check_years_heard
}

begin_step "Where am I (keypad Enter) on the play button"
xdotool key KP_Enter
hear_where_am_i_on_play

# Orca held still (SIGSTOP) while keypad Enter is pressed: Qt waits 100 ms for
# Orca's answer about the press and about the release, then hands both to the
# game, as it does on a busy machine. Orca, let go on, still reads "where am I".
begin_step "Where am I (keypad Enter) on the play button, Orca too slow to answer Qt"
handed_on=$(keys_handed_on_unanswered)
kill -STOP "$orca_pid"
orca_stopped=yes
xdotool key KP_Enter
until=$((SECONDS + deadline))
until (( $(keys_handed_on_unanswered) >= handed_on + 2 )); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while Orca was held still"
    (( SECONDS < until )) || fail "the game did not report keypad Enter as unanswered by Orca"
    sleep 0.05
done
kill -CONT "$orca_pid"
orca_stopped=no
step_note "keypad Enter handed to the game unanswered by Orca: its press and release"
hear_where_am_i_on_play

played=0
while (( wins == 0 )); do
    (( played < max_years )) || fail "no year won in $max_years years"
    begin_step "Return on the play button, year $year" yes
    play_year Return
    played=$((played + 1))
    if [[ $won == yes ]]; then
        step_titles[-1]="Return on the play button, year $year: won"
        step_quiet[-1]=no
        wins=1
        hear_win_and_play_again
    fi
done
step_note "played on $played years to a win; Yes started again"

check_years_heard

begin_step "Alt+F4"
wait_for_game_focus
xdotool key alt+F4
wait_for_exit "$game_pid" "$exit_deadline" || { print_stacks "$game_pid"; fail "the game still runs $exit_deadline s after Alt+F4"; }
game_pid=
(( exit_status == 0 )) || fail "after Alt+F4 the game exited with status $exit_status"
step_note "Alt+F4 closed the window; the game exited with status 0"

step_note "Qt gave $(keys_handed_on_unanswered) key events to the game unanswered by Orca," \
    "2 of them on purpose"
finished=yes
transcript "$transcript_title"
if [[ -n ${QUINDOR_ORCA_TRANSCRIPT:-} ]]; then
    transcript "$transcript_title" >"$QUINDOR_ORCA_TRANSCRIPT"
fi
step_note "PASS"
