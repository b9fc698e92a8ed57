#!/usr/bin/env bash
# Checks a Debian package of the game: lintian finds no error and no warning
# (info and pedantic tags are shown, not failed), the package holds what a
# desktop needs, and it depends on what the window needs besides libraries.
# Usage: check-package.sh PACKAGE.deb
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PACKAGE.deb (exactly one)" >&2
    exit 2
fi
deb=$1
readonly app_id=io.github.quindor.quindor
readonly icon_sizes=(16 22 24 32 48 64 128 256)

failures=0
fail() {
    echo "package: FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "package: lintian $(basename "$deb")"
if ! lintian --display-info --pedantic --tag-display-limit 0 --fail-on error,warning "$deb"; then
    fail "lintian reports errors or warnings"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
expected=(
    /usr/games/quindor
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/man/man6/quindor.6.gz
    /usr/share/doc/quindor/copyright
    /usr/share/doc/quindor/changelog.gz
)
for size in "${icon_sizes[@]}"; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# The scalable icon ships when the artwork generator makes one.
if [[ -f $(dirname "$0")/../../assets/icons/flag.svg ]]; then
    expected+=("/usr/share/icons/hicolor/scalable/apps/$app_id.svg")
fi
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done

# Names of a relationship field, one a line, without versions.
relation_names() {
    dpkg-deb --field "$deb" "$1" | tr ',' '\n' | sed -E 's/^ +//; s/[ (].*//'
}
depends=$(relation_names Depends)
# libqt6widgets6 comes from dpkg-shlibdeps, the fonts from the package's own list.
for package in libqt6widgets6 fonts-liberation2 fonts-dejavu-core; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package: $(tr '\n' ' ' <<<"$depends")"
done
grep -qxF xdg-utils <<<"$(relation_names Recommends)" || fail "Recommends lacks xdg-utils"
section=$(dpkg-deb --field "$deb" Section)
[[ $section == games ]] || fail "Section is '$section', not games"

if ((failures > 0)); then
    echo "package: $failures check(s) failed" >&2
    exit 1
fi
echo "package: lintian clean, contents and relationships as expected"
