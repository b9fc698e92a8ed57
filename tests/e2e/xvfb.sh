# Shared by the end-to-end scripts: a private Xvfb of their own, and waiting for
# a program to end. Source it, then call start_xvfb; it exports DISPLAY and sets
# xvfb_pid. The caller stops it with stop_xvfb (e.g. from its EXIT trap).

xvfb_pid=

# Running, and not just a zombie waiting to be reaped.
process_running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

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

start_xvfb() {
    local log=$1 n i
    for (( n = 90; n < 190; n++ )); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        # -noreset: by default the server resets when its last client leaves,
        # which the readiness check below is; on a busy machine a client that
        # connected during that reset was refused now and then (openbox: "Failed
        # to open the display", 3 of 80 starts beside stress-ng; none of 230
        # with -noreset).
        Xvfb ":$n" -nolisten tcp -noreset -screen 0 1600x1000x24 >"$log" 2>&1 &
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
