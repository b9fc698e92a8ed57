#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
cmake --preset release
cmake --build --preset release

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "Built build/release/ui/quindor, but there is no desktop to show it on (DISPLAY is not set)." >&2
    exit 1
fi
exec build/release/ui/quindor
