#!/usr/bin/env bash
# Plays the game briefly on a private Xvfb under several desktop set-ups and
# saves what the player sees: the age panel, and the game panel after a few
# years. For looking at the window, not a test.
# Usage: scripts/screenshots.sh GAME OUTPUT_DIR
# Needs Xvfb, xdotool and ImageMagick (installed by scripts/install-deps.sh test).
set -euo pipefail

game=$(realpath "$1")
out=$2
mkdir -p "$out"

display=:77
Xvfb "$display" -nolisten tcp -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

# name, then the environment of the run
setups=(
    "light-1x|"
    "dark-1x|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark"
    "dark-2x|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=2"
    "light-1.5x|QT_SCALE_FACTOR=1.5"
    "light-2x|QT_SCALE_FACTOR=2"
)

for setup in "${setups[@]}"; do
    name=${setup%%|*}
    settings=${setup#*|}
    # shellcheck disable=SC2086
    env $settings "$game" >"$out/$name.log" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quindor \(' | head -n 1)
    sleep 0.7
    /usr/bin/import -window "$window" "$out/$name-age.png"
    xdotool windowfocus --sync "$window" key Down key Down key Tab key space
    sleep 0.7
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
    scale=$(awk -v w="${geometry%x*}" 'BEGIN { printf "%.2f", w / 603 }')
    play_x=$(awk -v s="$scale" 'BEGIN { printf "%d", 296 * s }')
    play_y=$(awk -v s="$scale" 'BEGIN { printf "%d", 181 * s }')
    for _ in 1 2 3; do
        xdotool mousemove --window "$window" "$play_x" "$play_y" click 1
        sleep 0.4
        # A win asks whether to play again: answer Yes and go on.
        box=$(xdotool search --onlyvisible --name '^Congratulations!$' 2>/dev/null | head -n 1) || true
        if [[ -n $box ]]; then
            /usr/bin/import -window "$box" "$out/$name-win.png"
            xdotool windowfocus --sync "$box" key Return
            sleep 0.3
        fi
    done
    korval_x=$(awk -v s="$scale" 'BEGIN { printf "%d", 20 * s }')
    korval_y=$(awk -v s="$scale" 'BEGIN { printf "%d", 253 * s }')
    xdotool mousemove --window "$window" "$korval_x" "$korval_y"
    sleep 0.4
    /usr/bin/import -window "$window" "$out/$name-game.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$name: $out/$name-age.png $out/$name-game.png (window $geometry)"
done
