#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
cmake --preset release
cmake --build --preset release

# Without a desktop the game itself says so in one line and exits with status 1.
exec build/release/ui/qt/quindor
