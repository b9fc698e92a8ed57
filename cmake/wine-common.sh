# Shared by the scripts that run Windows programs under Wine. Source it; it sets
#   wine        the Wine loader, empty when Wine is not installed
#   wineserver  its server
# and defines detached, which starts a program with none of the caller's
# descriptors and nothing on its standard streams.

# Debian's wine64 package puts its loader outside PATH; the wine package adds wine64 to PATH.
wine=$(command -v wine64 || command -v wine || true)
if [[ -z $wine && -x /usr/lib/wine/wine64 ]]; then
    wine=/usr/lib/wine/wine64
fi
wineserver=
if [[ -n $wine ]]; then
    wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
    [[ -x $wineserver ]] || wineserver=$(command -v wineserver || true)
fi

# Wine's server and its services (services.exe, winedevice.exe, ...) outlive the
# program that starts them and keep every descriptor it gave them: a test's
# output pipe among them, which CTest would wait on for ever. So they are
# started detached.
detached() (
    for fd in /proc/$BASHPID/fd/*; do
        fd=${fd##*/}
        if ((fd > 2)); then
            eval "exec $fd>&-"
        fi
    done
    exec "$@" </dev/null >/dev/null 2>&1
)
