#!/usr/bin/env bash
# Builds the game and starts it.
# With --web: builds the web edition's site and serves it on this machine only
# (127.0.0.1, from port 8603 or the next free one) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --web ]]; then
    scripts/install-deps.sh web
    cmake --preset web
    cmake --build --preset web
    port=8603
    while ! python3 -c 'import socket, sys
with socket.socket() as s:
    s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; do
        ((port++))
    done
    echo "Quindor in the browser: http://127.0.0.1:$port/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi

scripts/install-deps.sh play
cmake --preset release
cmake --build --preset release

# Without a desktop the game itself says so in one line and exits with status 1.
exec build/release/ui/qt/quindor
