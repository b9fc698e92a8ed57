#!/bin/sh
# Rebuilds the artwork generator in a scratch directory and regenerates assets/.
# Needs Qt 6 Gui and Svg development files (Debian: qt6-base-dev, qt6-svg-dev) and cwebp
# (Debian: webp). Only people redrawing the artwork run this, never CI, so
# scripts/install-deps.sh lists neither qt6-svg-dev nor webp.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT INT TERM

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 >/dev/null
mkdir -p "$root/assets"
QT_QPA_PLATFORM=offscreen "$build/quindor-artwork" "$root/assets" "$build/masters"
# The web page's banner as WebP, which browsers decode from a third of the
# JPEG's bytes; made from the lossless masters, not from the JPEGs.
for name in banner banner@2x; do
    cwebp -quiet -q 80 -m 6 -metadata none "$build/masters/$name.png" -o "$root/assets/$name.webp"
done
