#!/usr/bin/env bash
# A blind player's game on the web page, heard through the real screen reader
# in one browser engine: Orca runs on a private desktop session as for the
# Linux window (tests/e2e/orca/session.sh), the built site is served on
# 127.0.0.1, and the browser (Firefox ESR, Chromium or WebKitGTK's
# MiniBrowser) opens it. The game is played with the keyboard only (xdotool:
# Down, Tab, Return, Space), and every step checks what Orca said, from its
# debug log:
# - the age list by its name and role once the page has loaded;
# - Set pressed with nothing chosen: the reminder's OK with the box's title and
#   text; Return closes it and Shift+Tab goes back to the list (not in WebKit,
#   below);
# - each age chosen with Down in the closed list;
# - Set as a push button, and Return on it: the play button and the start news;
# - three years played with Return and Space, then on until a year is won (at
#   most $QUINDOR_ORCA_MAX_YEARS presses a win): each year's news whole, the
#   status line, year, age and money;
# - the win box: Yes with the box's title and message; Return answers Yes and
#   the new game's news is heard; with "no" as the third argument the game is
#   played on to a second win, answered No, and the ended page is heard.
# Every year's news, every start and every win heard is counted against what
# the keys played: each once, nothing that no key played, no part of one twice.
# What Orca said, step by step, is printed at the end, and written as Markdown
# to $QUINDOR_ORCA_TRANSCRIPT when that is set.
# Skipped (status 77) where Orca, the session's programs or the browser are not
# installed.
# Usage: run-orca-web.sh NODE SITE-FOLDER firefox|chromium|webkit [no]
set -euo pipefail

if [[ $# -lt 3 || $# -gt 4 ]]; then
    echo "usage: $0 NODE SITE-FOLDER firefox|chromium|webkit [no]" >&2
    exit 2
fi
node=$1 site=$2 engine=$3 answer_no=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../e2e
# shellcheck source=../e2e/orca/game.sh
source "$e2e/orca/game.sh"
readonly age_prompt='Please select your age:'
readonly reminder_title='Important' reminder_text='Please make your choice!'
readonly ended_text='The game has ended.'

case $engine in
    firefox) browser=(firefox-esr) ;;
    chromium) browser=(chromium) ;;
    webkit) browser=(/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser) ;;
    *) echo "$0: no such engine: $engine" >&2; exit 2 ;;
esac
require_session_programs "${browser[0]}"

# shellcheck source=../e2e/xvfb.sh
source "$e2e/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-orca-web.XXXXXX")
log=$work/orca.log
listened_to=browser
# shellcheck source=../e2e/orca/session.sh
source "$e2e/orca/session.sh"
server_pid=

step_note() { echo "orca: $*"; }

finished=no
cleanup() {
    local status=$?
    if [[ $finished == no && -s $log ]]; then
        transcript "Orca 43 playing Quindor's page in $engine, keyboard only" >&2 || true
    fi
    stop_orca_session
    stop "$server_pid"
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_orca_session "$e2e/orca"

# --- the page, served and opened -------------------------------------------------------------
"$node" "$here/serve.mjs" "$site" >"$work/serve.out" 2>&1 &
server_pid=$!
until=$((SECONDS + deadline))
until url=$(grep -o 'http://[^ ]*' "$work/serve.out"); do
    (( SECONDS < until )) && kill -0 "$server_pid" 2>/dev/null || fail "the site's server did not start"
    sleep 0.1
done

profile=$work/profile
mkdir "$profile"
case $engine in
    firefox)
        # No first-run pages, default-browser question, data policy tab,
        # translations offer or restored session in the way of the page.
        cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.translations.enable", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("browser.sessionstore.resume_from_crash", false);
PREFS
        browser+=(--no-remote --profile "$profile")
        ;;
    chromium)
        # Chromium refuses its sandbox to root.
        (( EUID == 0 )) && browser+=(--no-sandbox)
        browser+=(--user-data-dir="$profile" --no-first-run --no-default-browser-check
                  --password-store=basic)
        ;;
esac

begin_step "The page opens"
game_offset=${step_offsets[-1]}
"${browser[@]}" "$url" >"$work/game.log" 2>&1 &
game_pid=$!
wait_seconds=$start_deadline expect "^$(literal "$age_prompt") combo box\.?\$"
step_note "$engine opened $url; the age list is heard"

# Set with no age chosen: the reminder, its OK with the box's title and text.
# Not in WebKit: there Orca reads the reminder, but no age chosen in the list
# once the box has closed (WebKit reports each choice; Orca 43 says nothing).
if [[ $engine != webkit ]]; then
    begin_step "Tab, Return on Set with no age chosen"
    xdotool key Tab
    expect "^Set push button\.?\$"
    xdotool key Return
    expect "^OK push button\.?\$" "^$(literal "$reminder_title $reminder_text")\$"

    # The browser takes the keys in order: the reminder is closed before Shift+Tab.
    begin_step "Return on OK, Shift+Tab"
    xdotool key Return shift+Tab
    expect "^$(literal "$age_prompt") combo box\.?\$"
fi

ages=(18 19 20)
for age in "${ages[@]}"; do
    begin_step "Down in the closed age list"
    xdotool key Down
    if [[ $engine == chromium && $age == "${ages[0]}" ]]; then
        # Chromium sends no event for the first choice in a list where nothing
        # was chosen: the next Down's age proves this one was chosen.
        expect_release_processed Down
        continue
    fi
    expect "^$age\.?\$"
done
age=${ages[-1]}

begin_step "Tab"
xdotool key Tab
expect "^Set push button\.?\$"

# The start news: the status line, then the year, age and money.
start_news() {
    echo "^$(literal "$start_status") Now it is $1: you are $age years old and have spent \\\$0\.\$"
}

begin_step "Return on Set"
xdotool key Return
expect "^$(literal "$play_caption") push button\.?\$" "$(start_news '[0-9]+')"
start_year=$(said | sed -nE "s/^$(literal "$start_status") Now it is ([0-9]+): you are $age years old.*/\1/p" | head -n 1)
year=$start_year spent=0 years_lost=0 games=1 wins=0
step_note "Set pressed with Return: the game starts in $year at age $age"

# Plays one year with the key; sets $won to yes when the year was won.
won=no
play_year() {
    local key=$1 loss heard other until=$((SECONDS + deadline))
    loss="^Unfortunately you did not win the USA Green Card in the year $year\. Please try again\. Now it is $((year + 1)): you are $((age + 1)) years old and have spent \\\$$((spent + fee))\.\$"
    xdotool key "$key"
    while :; do
        heard=$(said)
        if grep -Eq -- "$loss" <<<"$heard"; then
            won=no
            year=$((year + 1)) age=$((age + 1)) spent=$((spent + fee))
            years_lost=$((years_lost + 1))
            return 0
        fi
        if grep -Fq -- "Congratulations!" <<<"$heard"; then
            won=yes
            wins=$((wins + 1))
            return 0
        fi
        # The news of another year: a year played, or left out, by another key.
        if other=$(grep -E -m 1 'Unfortunately you did not win' <<<"$heard"); then
            fail "after $key in $year Orca said: $other"
        fi
        check_running "the news of $year"
        (( SECONDS < until )) || fail "Orca did not say the news of $year after $key"
        sleep 0.05
    done
}

# Every year's news, start and win heard since the page opened is one a key
# played, each heard once: a year played by another key, or a part of a year
# said twice (its status line alone), is one too many.
check_heard_once() {
    local heard losses starts wins_heard
    heard=$(utterances_since "$game_offset")
    losses=$(grep -c 'Unfortunately you did not win' <<<"$heard" || true)
    starts=$(grep -cF -- "$start_status" <<<"$heard" || true)
    wins_heard=$(grep -c 'Congratulations!' <<<"$heard" || true)
    (( losses == years_lost )) ||
        fail "Orca said a lost year $losses times where the play keys lost $years_lost"
    (( starts == games )) || fail "Orca said the start $starts times for $games games"
    (( wins_heard == wins )) || fail "Orca said a win $wins_heard times where the play keys won $wins"
}

# The win box: Yes, described by the box's title and message.
hear_win() {
    expect "^Yes push button\.?\$" \
        "^Congratulations! You win USA Green Card! Now is the year $year\. You are now $age years old\. Do you want to play again\?\$"
    step_note "won the year $year at age $age"
}

# Return answers Yes: the new game starts from the chosen age and this year.
play_again() {
    begin_step "Return on Yes"
    xdotool key Return
    age=${ages[-1]} year=$start_year spent=0 games=$((games + 1))
    expect "$(start_news "$year")"
}

# Plays on until a year is won, at most $max_years presses.
play_to_a_win() {
    local played=0
    won=no
    while [[ $won == no ]]; do
        (( played < max_years )) || fail "no year won in $max_years years"
        begin_step "Return on the play button, year $year" yes
        play_year Return
        played=$((played + 1))
    done
    step_titles[-1]="Return on the play button, year $year: won"
    step_quiet[-1]=no
    step_note "played on $played years to a win"
}

for key in Return space Return; do
    begin_step "$([[ $key == space ]] && echo Space || echo "$key") on the play button"
    play_year "$key"
    if [[ $won == yes ]]; then
        hear_win
        play_again
    fi
done
step_note "three years played by keyboard, each heard"
check_heard_once

if (( wins == 0 )); then
    play_to_a_win
    hear_win
    play_again
    step_note "Yes started again"
fi
check_heard_once

if [[ $answer_no == no ]]; then
    play_to_a_win
    hear_win
    begin_step "Tab, Return on No"
    xdotool key Tab
    expect "^No push button\.?\$"
    xdotool key Return
    expect "^New game push button\.?\$" "^$(literal "$ended_text")\$"
    step_note "No answered: the ended page is heard"
    check_heard_once
fi

finished=yes
transcript "Orca 43 playing Quindor's page in $engine, keyboard only"
if [[ -n ${QUINDOR_ORCA_TRANSCRIPT:-} ]]; then
    transcript "Orca 43 playing Quindor's page in $engine, keyboard only" >"$QUINDOR_ORCA_TRANSCRIPT"
fi
step_note "PASS"
