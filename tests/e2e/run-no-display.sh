#!/usr/bin/env bash
# Starts the real program where no window can be opened: it must say so in
# one line on stderr and exit with status 1, never abort.
# Usage: run-no-display.sh GAME
set -euo pipefail

game=$1
failed=0
# Only a hung game runs this long: a busy machine may start one slowly.
readonly deadline_seconds=60

# Runs the game in the given environment and checks status and stderr.
expect_refusal() {
    local what=$1 expected=$2
    shift 2
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" \
        timeout "$deadline_seconds" "$game" >"$work/out" 2>"$work/err" || status=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [[ $status -ne 1 || $lines -ne 1 || $(cat "$work/err") != "$expected" || -s $work/out ]]; then
        echo "no-display: FAIL: $what: status $status, $lines line(s) on stderr:" >&2
        sed 's/^/    /' "$work/err" >&2
        echo "  expected status 1 and: $expected" >&2
        failed=1
        return
    fi
    echo "no-display: $what: status 1, '$expected'"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-no-display.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A display number nobody serves: its socket and lock must not exist.
unserved=
for (( n = 900; n < 999; n++ )); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        unserved=:$n
        break
    fi
done

expect_refusal "no desktop session" \
    "quindor: cannot open the game window: there is no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)"
expect_refusal "unreachable display" \
    "quindor: cannot open the game window: the desktop display DISPLAY=$unserved cannot be reached" \
    DISPLAY="$unserved"
exit "$failed"
