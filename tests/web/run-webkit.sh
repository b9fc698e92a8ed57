#!/usr/bin/env bash
# Runs one part of the web page's WebKit tests (webkit.mjs) on a private Xvfb of
# its own, with a window manager: WebKitGTK's browser draws on an X display,
# parts that run side by side must not share one, and without a window manager
# the browser's window never has the focus (a page without it draws no focus
# and matches no :focus). Skipped (status 77) without Xvfb, openbox or a
# session bus; webkit.mjs skips without WebKitWebDriver.
# Usage: run-webkit.sh NODE SITE-DIR LAYOUT-JSON PART
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 NODE SITE-DIR LAYOUT-JSON PART" >&2
    exit 2
fi
node=$1
shift
readonly skip_status=77
for tool in Xvfb xdpyinfo xprop openbox dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "webkit: SKIP: $tool is not installed" >&2
        exit "$skip_status"
    fi
done

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/xvfb.sh
source "$here/../e2e/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-webkit.XXXXXX")
stop_all() {
    stop_openbox
    stop_xvfb
    rm -rf "$work"
}
trap stop_all EXIT
if ! start_xvfb "$work/xvfb.log"; then
    echo "webkit: no private Xvfb could be started:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
if ! start_openbox "$work/openbox.log"; then
    echo "webkit: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi
status=0
"$node" "$here/webkit.mjs" "$@" || status=$?
exit "$status"
