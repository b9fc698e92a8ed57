# What every game heard through Orca shares, the window's and the page's: the
# texts the checks wait for, the fee, how long a game may go on without a win,
# the waits' deadlines, and the programs the session needs. Source it first;
# require_session_programs exits with the skip status (77) where one is missing.

readonly skip_status=77
readonly start_status='Please try to win USA Green Card.'
readonly play_caption='Please pay virtual $64 and participate in the USA Green Card lottery. Good Luck :)'
readonly fee=64
# A year is won about once in 90 to 180: 1500 years without one would come
# about once in a hundred thousand runs.
readonly max_years=${QUINDOR_ORCA_MAX_YEARS:-1500}
# Every wait polls for what it waits for, with a deadline in seconds that only
# a hung program reaches. Starting takes Orca and the program far more work
# than any key: beside two builds, other tests and stress-ng on two cores, Orca
# once took more than a minute to say it was on, and a browser's start under
# Orca beside two others half a minute.
readonly deadline=60 start_deadline=300

# Exits with the skip status unless the session's programs, Orca's Python
# modules and the given programs are all there.
require_session_programs() {
    local tool
    for tool in Xvfb xdpyinfo xdotool xprop openbox dbus-daemon /usr/bin/orca "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "orca: SKIP: $tool is not installed" >&2
            exit "$skip_status"
        fi
    done
    if ! /usr/bin/python3 -c 'import orca.orca_platform, orca.speechserver, pyatspi' 2>/dev/null; then
        echo "orca: SKIP: Orca's Python modules cannot be loaded" >&2
        exit "$skip_status"
    fi
}
