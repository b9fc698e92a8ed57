# Shared by the scripts that listen to a program through the real screen
# reader: a private desktop session (Xvfb, a session bus, openbox) with Orca
# on it, speaking into its debug log through a speech server that speaks
# nowhere (silent_speech.py), and the reading of what Orca said, step by step.
# Source it after xvfb.sh, with these set: work (a private folder), log (Orca's
# debug log in it), deadline and start_deadline (seconds), and game_pid, the
# program listened to once it runs: every wait gives up when it has ended. The
# program's own output belongs in $work/game.log. A failure ends the script
# with fail, which reports the session's outputs.

game_pid= orca_pid= bus_pid=
# What the program listened to is called in messages.
listened_to=${listened_to:-game}

# Every process started under the given one, deepest first.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}

# Ends the process, with SIGKILL if it does not end on SIGTERM (Orca may hang
# in its own shutdown once its buses are gone).
stop() {
    local pid=$1 until=$((SECONDS + 10))
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null && (( SECONDS < until )); do
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# --- what Orca said ----------------------------------------------------------------------
# The utterances of the log from byte $1 on, one a line; an utterance of
# several lines is joined with spaces.
utterances_since() {
    tail -c +"$(($1 + 1))" "$log" 2>/dev/null | awk '
        inside { line = $0; sub(/^[ \t]+/, "", line); text = text " " line }
        !inside {
            at = index($0, "SPEECH OUTPUT: '\''")
            if (!at) next
            text = substr($0, at + 16)
            inside = 1
        }
        inside && match(text, /'\'' ?\{.*\} *$/) {
            print substr(text, 1, RSTART - 1)
            inside = 0
        }'
}

log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }

# Steps, each with the log's size when it began; the transcript is made from them.
step_titles=()
step_offsets=()
step_quiet=()
begin_step() {
    step_titles+=("$1")
    step_offsets+=("$(log_size)")
    step_quiet+=("${2:-no}")
}

# The utterances of the step under way.
said() { utterances_since "${step_offsets[-1]}"; }

# Fails when the program listened to has ended while $1 was awaited.
check_running() {
    if [[ -n $game_pid ]] && ! kill -0 "$game_pid" 2>/dev/null; then
        fail "the $listened_to ended while waiting for $1"
    fi
}

# Waits until every pattern (an extended regular expression) matches an
# utterance of the step under way, for $wait_seconds if set, else the deadline.
expect() {
    local pattern missing until=$((SECONDS + ${wait_seconds:-$deadline}))
    while :; do
        missing=
        for pattern in "$@"; do
            said | grep -Eq -- "$pattern" || { missing=$pattern; break; }
        done
        [[ -z $missing ]] && return 0
        check_running "Orca to say: $missing"
        (( SECONDS < until )) || fail "Orca did not say: $missing"
        sleep 0.05
    done
}

# Regular expression for a literal text.
literal() { sed -e 's/[][\.^$*+?(){}|/]/\\&/g' <<<"$1"; }

# Waits until an utterance of the step under way matches the pattern, and
# prints the first that does.
await_utterance() {
    local pattern=$1 heard until=$((SECONDS + deadline))
    until heard=$(said | grep -E -m 1 -- "$pattern"); do
        check_running "Orca to say: $pattern"
        (( SECONDS < until )) || fail "Orca did not say: $pattern"
        sleep 0.05
    done
    echo "$heard"
}

# The keys whose release Orca has processed in the step under way, by their
# keysym names (KP_Enter, Return...), one a line.
releases_processed() {
    tail -c +"$((${step_offsets[-1]} + 1))" "$log" 2>/dev/null | awk '
        /KEYBOARD_EVENT: +type=ATSPI_KEY_RELEASED_EVENT/ { release = 1; name = ""; next }
        /KEYBOARD_EVENT: +type=/ { release = 0; next }
        release && match($0, /keyval_name=\(.*\)/) { name = substr($0, RSTART + 13, RLENGTH - 14) }
        /\^\^\^\^\^ PROCESS ATSPI_KEY_RELEASED_EVENT/ { if (release && name != "") print name; release = 0 }'
}

# Waits until Orca has processed the key's release. Orca answers an
# application about a key's press and its release separately; Qt 6.4 matches an
# answer that comes after it gave up waiting for an earlier one with whatever
# key it holds next, so a key Orca consumed (keypad Enter) is let settle before
# the next.
expect_release_processed() {
    local key=$1 until=$((SECONDS + deadline))
    until releases_processed | grep -Fxq -- "$key"; do
        check_running "Orca to process the release of $key"
        (( SECONDS < until )) || fail "Orca did not process the release of $key"
        sleep 0.05
    done
}

# The steps as Markdown, under the title $1: each step's keys, then what Orca
# said. Of the steps begun as quiet (the years played on to a win), the first
# two and the last two.
transcript() {
    local i n=${#step_titles[@]} end quiet_total=0 quiet_seen=0 skipped=0
    for (( i = 0; i < n; i++ )); do
        [[ ${step_quiet[i]} == yes ]] && quiet_total=$((quiet_total + 1))
    done
    echo "# $1"
    echo
    echo "Each step: the keys pressed, then what Orca said, in order, as its debug log"
    echo "recorded it (its echo of the key included)."
    echo
    for (( i = 0; i < n; i++ )); do
        if [[ ${step_quiet[i]} == yes ]]; then
            quiet_seen=$((quiet_seen + 1))
            if (( quiet_seen > 2 && quiet_seen <= quiet_total - 2 )); then
                skipped=$((skipped + 1))
                continue
            fi
        fi
        if (( skipped > 0 )); then
            echo "*(… $skipped more year$( ((skipped == 1)) || echo s), each heard the same way …)*"
            echo
            skipped=0
        fi
        end=$([[ $((i + 1)) -lt $n ]] && echo "${step_offsets[i + 1]}" || log_size)
        echo "**${step_titles[i]}**"
        echo
        head -c "$end" "$log" | tail -c +"$((${step_offsets[i]} + 1))" >"$work/step.log"
        local saved=$log
        log=$work/step.log
        utterances_since 0 | sed 's/^/    /'
        log=$saved
        echo
    done
}

# The last lines of each output of the session and of the program, and of
# Orca's log: for a failure's report.
report_outputs() {
    local output
    if [[ -n $xvfb_pid ]] && ! process_running "$xvfb_pid"; then
        echo "orca: the Xvfb on $DISPLAY no longer runs" >&2
    fi
    for output in game.log orca.out openbox.log bus.log xvfb.log; do
        if [[ -s $work/$output ]]; then
            echo "orca: $output:" >&2
            tail -n 20 "$work/$output" | sed 's/^/    /' >&2
        fi
    done
    if [[ -s $log ]]; then
        echo "orca: the end of Orca's debug log:" >&2
        tail -n 15 "$log" | cut -c1-200 | sed 's/^/    /' >&2
    fi
}

# Reports the failure with the session's outputs and ends the script.
fail() {
    echo "orca: FAIL: $*" >&2
    report_outputs
    exit 1
}

# --- a private desktop session -------------------------------------------------------------
# Xvfb, a session bus and openbox of their own, and Orca with the settings of
# $1 (a folder of this script's, with user-settings.conf), until it says it is on.
start_orca_session() {
    local here=$1 until
    start_xvfb "$work/xvfb.log" || fail "could not start Xvfb on any display from :90 to :189"
    echo "orca: Xvfb answers on $DISPLAY"

    # Nothing of the user's own session: settings, caches, buses.
    export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
        XDG_CACHE_HOME=$work/cache
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM QT_ACCESSIBILITY
    dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
    bus_pid=$!
    until=$((SECONDS + deadline))
    until [[ -S $work/bus ]]; do
        (( SECONDS < until )) && kill -0 "$bus_pid" 2>/dev/null || fail "the session bus did not start"
        sleep 0.1
    done
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus

    start_openbox "$work/openbox.log" || fail "openbox did not start"
    echo "orca: session bus and openbox run"

    mkdir "$work/orca-settings"
    cp "$here/user-settings.conf" "$work/orca-settings/"
    PYTHONPATH=$here /usr/bin/python3 "$here/start_orca.py" "$log" \
        --user-prefs "$work/orca-settings" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    begin_step "Orca starts"
    wait_seconds=$start_deadline expect "^Screen reader on\.$"
    echo "orca: Orca runs (pid $orca_pid), speaking into its log"
}

# Ends the program, Orca, openbox, the bus and what it started, and Xvfb.
stop_orca_session() {
    stop "$game_pid"
    stop "$orca_pid"
    stop_openbox
    if [[ -n $bus_pid ]]; then
        # The bus started the accessibility bus and its registry on demand.
        for pid in $(descendants "$bus_pid"); do
            stop "$pid"
        done
        stop "$bus_pid"
    fi
    stop_xvfb
}
