# Shared by the scripts that show Windows programs on an X display (the
# Windows end-to-end test, the screenshots): a Wine prefix with the fonts the
# game's window asks for (wine-fonts.sh) and a virtual desktop, one X window
# of 1400 x 900 in which Wine draws every Windows window with its own title
# bar. Source it after wine-common.sh, then call
#   wine_desktop_prefix GAME NAME
# which exports the Wine settings of a prefix NAME in the build tree that holds
# the program GAME (false, having said why, when GAME lies in none), and, with
# DISPLAY set,
#   wine_desktop DPI [BROWSER]
# which creates the prefix when it is new, sets the desktop, the screen's dpi
# and, when given, the program that Wine hands web and mail addresses to, and
# starts the prefix's server with them (Wine reads settings when its server
# starts).

wine_desktop_fonts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-fonts.sh

wine_desktop_prefix() {
    local game=$1 name=$2 build_dir
    build_dir=$(dirname "$game")
    until [[ -f $build_dir/CMakeCache.txt ]]; do
        if [[ $build_dir == / || $build_dir == . ]]; then
            echo "wine: $game is not in a build tree" >&2
            return 1
        fi
        build_dir=$(dirname "$build_dir")
    done
    export WINEPREFIX=$build_dir/$name
    export WINEARCH=win64 WINEDEBUG=-all
    # No Windows menu entries or icons written into the user's desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

wine_desktop_settings() {
    local dpi=$1 browser=$2
    "$wine_desktop_fonts" "$WINEPREFIX"
    cat <<REG

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1400x900"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")
REG
    if [[ -n $browser ]]; then
        cat <<REG

[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]
"Browsers"="$browser"
"Mailers"="$browser"
REG
    fi
}

wine_desktop() {
    local dpi=$1 browser=${2:-}
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    if [[ ! -f $WINEPREFIX/.created ]]; then
        echo "wine: creating the Wine prefix $WINEPREFIX (once)"
        mkdir -p "$WINEPREFIX"
        detached "$wineserver" -p
        detached "$wine" wineboot --init
        touch "$WINEPREFIX/.created"
    fi
    wine_desktop_settings "$dpi" "$browser" >"$WINEPREFIX/settings.reg"
    detached "$wine" regedit "$WINEPREFIX/settings.reg"
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    detached "$wineserver" -p
}
