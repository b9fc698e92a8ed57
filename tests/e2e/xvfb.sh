# Shared by the end-to-end scripts: a private Xvfb of their own, waiting for a
# program to end, and taking a window's picture once it is drawn. Source it,
# then call start_xvfb; it exports DISPLAY and sets xvfb_pid. The caller stops
# it with stop_xvfb (e.g. from its EXIT trap).

xvfb_pid=

# Running, and not just a zombie waiting to be reaped.
process_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

# How long a program may take to end once told to, in seconds, before it is
# judged hung. An exit is quick on an idle machine; a busy one may put it off.
readonly exit_deadline=300

# Waits at most SECONDS for the child PID to end, then reaps it and sets
# exit_status; returns 1 if it still runs at the deadline.
exit_status=
wait_for_exit() {
    local pid=$1 until=$((SECONDS + $2))
    while process_running "$pid"; do
        (( SECONDS < until )) || return 1
        sleep 0.1
    done
    exit_status=0
    wait "$pid" || exit_status=$?
}

# Prints where each thread of the process PID is, when gdb is there: what a
# program that does not end is waiting for.
print_stacks() {
    command -v gdb >/dev/null || return 0
    echo "the stacks of process $1:" >&2
    timeout 60 gdb -batch -nx -p "$1" -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' | sed 's/^/    /' >&2 || true
}

# Captures the X window $1 into the picture $2 once the window is drawn and its
# picture has settled, waiting at most $3 seconds (returns 1 then). A mapped
# window shows this server's black screen, one colour, until its program
# draws it, which a busy machine may put off; a frame still being drawn
# differs from the next capture.
capture_drawn() {
    local window=$1 file=$2 until=$((SECONDS + $3)) again=$2.again.png differing
    rm -f "$file"
    while (( SECONDS < until )); do
        if /usr/bin/import -window "$window" "$again" 2>/dev/null &&
            (( $(/usr/bin/identify -format '%k' "$again") > 1 )); then
            if [[ -f $file ]]; then
                differing=$(/usr/bin/compare -metric AE "$file" "$again" null: 2>&1 || true)
                if [[ ${differing%% *} == 0 ]]; then
                    rm -f "$again"
                    return 0
                fi
            fi
            mv "$again" "$file"
        fi
        sleep 0.1
    done
    rm -f "$again"
    return 1
}

start_xvfb() {
    local log=$1 n i
    for (( n = 90; n < 190; n++ )); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        # -noreset: by default the server resets when its last client leaves,
        # which the readiness check below is; on a busy machine a client that
        # connected during that reset was refused now and then (openbox: "Failed
        # to open the display", 3 of 80 starts beside stress-ng; none of 230
        # with -noreset). -br: a black screen, which capture_drawn relies on.
        Xvfb ":$n" -nolisten tcp -noreset -br -screen 0 1600x1000x24 >"$log" 2>&1 &
        xvfb_pid=$!
        for (( i = 0; i < 50; i++ )); do
            process_running "$xvfb_pid" || break
            # Another run may have taken the number at the same moment: the lock
            # must hold our server's pid before we trust the display.
            if [[ -r /tmp/.X$n-lock ]] && (( $(tr -d ' \n' </tmp/.X$n-lock) == xvfb_pid )) &&
                xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    return 1
}

stop_xvfb() {
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    xvfb_pid=
}

# A window manager on the display: openbox, once it has taken the screen (it
# frames windows and gives the focus to a new one). Sets openbox_pid; returns 1
# if openbox ends or has not taken the screen in 60 s. Stop it with stop_openbox.
openbox_pid=
start_openbox() {
    local log=$1 until=$((SECONDS + 60))
    openbox --sm-disable >"$log" 2>&1 &
    openbox_pid=$!
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if (( SECONDS >= until )) || ! kill -0 "$openbox_pid" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
}

stop_openbox() {
    if [[ -n $openbox_pid ]]; then
        kill "$openbox_pid" 2>/dev/null || true
        wait "$openbox_pid" 2>/dev/null || true
    fi
    openbox_pid=
}
