#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a fresh prefix of its own, the
# way a player installs and removes the game:
#   - a silent install (/S) as the current user puts the program, the licence
#     and the uninstaller into %LOCALAPPDATA%\Programs\Quindor, a shortcut into
#     the user's Start menu and an entry into Apps & features (the user's
#     Uninstall key) with name, icon, version and publisher; nothing machine-wide;
#   - the installed program starts: its window is there, on the age panel
#     (read from outside by the probe);
#   - the uninstall command that entry names, run silently, leaves nothing
#     behind: no file, no shortcut, no registry value naming the game.
# The zip must hold the program and the licence.
# Usage: check-windows-installer.sh INSTALLER.exe PORTABLE.zip PROBE.exe
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: $0 INSTALLER.exe PORTABLE.zip PROBE.exe" >&2
    exit 2
fi
installer=$(readlink -f "$1")
portable=$(readlink -f "$2")
probe=$(readlink -f "$3")
readonly caption='Quindor (feel your real chance to win)'
readonly uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quindor'
readonly largest_installer=$((1024 * 1024))
readonly deadline_seconds=90

step() { echo "windows-installer: $*"; }
fail() {
    echo "windows-installer: FAIL: $*" >&2
    exit 1
}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../cmake/wine-common.sh
source "$here/../../cmake/wine-common.sh"
[[ -n $wine ]] || fail "Wine is not installed (Debian package wine64)"

work=$(mktemp -d "${TMPDIR:-/tmp}/quindor-installer.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts, and no menu entries or icons written into this
# machine's own desktop by Wine's menu builder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
    local status=$?
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Polls COMMAND until it succeeds, for at most the deadline.
wait_for() {
    local what=$1
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        ((SECONDS < end)) || fail "$what: not within $deadline_seconds s"
        sleep 0.2
    done
}

# --- sizes and the zip ---------------------------------------------------------------
size=$(stat -c %s "$installer")
((size < largest_installer)) || fail "the installer has $size bytes, at most $largest_installer"
step "$(basename "$installer"): $size bytes"
listing=$(unzip -Z1 "$portable")
for file in quindor.exe LICENSE.txt; do
    grep -qx "[^/]*/$file" <<<"$listing" || fail "the zip lacks $file: $listing"
done
step "$(basename "$portable") holds quindor.exe and LICENSE.txt"

# --- a fresh prefix, headless ------------------------------------------------------------
start=$SECONDS
mkdir -p "$WINEPREFIX"
detached "$wineserver" -p
detached "$wine" wineboot --init
detached "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
detached "$wineserver" -p
step "fresh prefix in $((SECONDS - start)) s"

# The user's folders, as Wine names them for this user.
users=$WINEPREFIX/drive_c/users/$(id -un)
install_dir=$users/AppData/Local/Programs/Quindor
shortcut=$users/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Quindor.lnk

# Every file of the prefix outside Wine's own and the temporary folders, and
# every registry line naming the game: what an uninstall must bring back.
traces() {
    "$wineserver" -w 2>/dev/null || true
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o \
        -type f -print | sort)
    grep -i quindor "$WINEPREFIX"/*.reg || true
}

"$wineserver" -k 2>/dev/null || true
traces >"$work/before"
detached "$wineserver" -p

# --- silent install -------------------------------------------------------------------------
"$wine" "$installer" /S || fail "the silent install ended with status $?"
for file in quindor.exe LICENSE.txt Uninstall.exe; do
    [[ -f $install_dir/$file ]] || fail "no $file in $install_dir"
done
[[ -f $shortcut ]] || fail "no Start-menu shortcut at $shortcut"
grep -qa 'quindor.exe' "$shortcut" || fail "the shortcut does not point at quindor.exe"
entry=$("$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r') ||
    fail "no entry $uninstall_key in Apps & features"
for value in 'DisplayName.*Quindor' 'DisplayVersion.*1\.0\.0' 'Publisher.*the Quindor developers' \
    'DisplayIcon.*quindor\.exe' 'UninstallString.*Uninstall\.exe' 'QuietUninstallString.*/S'; do
    grep -q "$value" <<<"$entry" || fail "the Apps & features entry lacks $value: $entry"
done
if "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quindor' \
    >/dev/null 2>&1; then
    fail "the install wrote a machine-wide uninstall entry"
fi
step "installed for the current user: program, licence, uninstaller, shortcut, Apps & features entry"

# --- the installed program starts -----------------------------------------------------------
"$wine" "$install_dir/quindor.exe" >"$work/game.log" 2>&1 &
game_pid=$!
shows_age_panel() {
    "$wine" "$probe" 2>/dev/null | tr -d '\r' >"$work/state" || return 1
    grep -qx "MainFrm|1|.*|$caption" "$work/state" && grep -q '^ageFrame|1|' "$work/state"
}
wait_for "the installed program's window" shows_age_panel
kill -0 "$game_pid" 2>/dev/null || fail "the installed program ended: $(cat "$work/game.log")"
step "the installed program starts and shows its window on the age panel"
"$wineserver" -k 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
detached "$wineserver" -p

# --- silent uninstall, as Apps & features runs it --------------------------------------------
quiet=$(grep QuietUninstallString <<<"$entry" | sed -E 's/.*REG_SZ[[:space:]]+//')
uninstaller=$("$wine" winepath -u "$(sed -E 's/^"([^"]+)".*/\1/' <<<"$quiet")" 2>/dev/null)
"$wine" "$uninstaller" /S || fail "the silent uninstall ended with status $?"
# The uninstaller finishes from a copy of itself in the background. Once, on a
# busy machine, that copy never did its work and the folder stayed whole: Wine
# ends a program now and then before it runs (see cmake/wine-run.sh). Then the
# uninstall is run once more, and says so; a second failure is the package's.
uninstalled() { [[ ! -e $install_dir ]]; }
end=$((SECONDS + deadline_seconds))
until uninstalled || ((SECONDS >= end)); do sleep 0.2; done
if ! uninstalled && [[ -e $uninstaller ]]; then
    step "the uninstall did nothing within $deadline_seconds s (left: $(cd "$install_dir" && find . -type f | sort | tr '\n' ' ')); run once more"
    "$wine" "$uninstaller" /S || fail "the second silent uninstall ended with status $?"
fi
wait_for "the uninstall" uninstalled
"$wineserver" -k 2>/dev/null || true
traces >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/left"; then
    fail "the uninstall left traces behind:
$(cat "$work/left")"
fi
step "uninstalled silently: nothing left behind"
step "PASS"
