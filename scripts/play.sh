#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
cmake --preset release
cmake --build --preset release

game=build/release/ui/quindor
if [[ ! -x $game ]]; then
    echo "The game core is built; the window is not there yet." >&2
    exit 0
fi
exec "$game"
