#!/bin/sh
# Rebuilds the artwork generator in a scratch directory and regenerates assets/.
# Needs Qt 6 Gui and Svg development files (Debian: qt6-base-dev, qt6-svg-dev). Only people
# redrawing the artwork run this, never CI, so scripts/install-deps.sh does not list qt6-svg-dev.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT INT TERM

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 >/dev/null
mkdir -p "$root/assets"
QT_QPA_PLATFORM=offscreen "$build/quindor-artwork" "$root/assets"
