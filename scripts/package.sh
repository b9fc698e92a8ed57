#!/usr/bin/env bash
# Builds the game's packages into build/package, with their SHA-256 sums:
#   quindor_<version>_amd64.deb     the Debian package, from an optimised build in
#                                   build/package (the package preset);
#   quindor-<version>-win64.exe     the Windows installer (NSIS) and
#   quindor-<version>-win64.zip     the portable zip, from the optimised MinGW-w64
#                                   cross build in build/windows (the windows
#                                   preset, whose tests run under Wine);
#   quindor-<version>-web.zip       the web edition's site (the web preset),
#                                   ready to be served as static files;
#   quindor-<version>.tar.gz        the sources of the last commit (git archive);
#   SHA256SUMS                      sha256sum's lines for all of them:
#                                   `cd build/package && sha256sum -c SHA256SUMS`.
# The same commit gives the same bytes in any folder, at any time, on Debian 12
# with the same packages (tests/package/check-reproducible.sh shows it): every
# time written into a package is the last commit's (SOURCE_DATE_EPOCH), and no
# build folder, owner or order of the file system gets in.
# The packages are built from the working tree: uncommitted changes go into all
# but the source archive, which this script then warns about.
set -euo pipefail
cd "$(dirname "$0")/.."

# Files and folders are packed with the same modes and times for everyone.
umask 022
export TZ=UTC LC_ALL=C
if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct); then
    echo "package: needs a git checkout: the packages take the last commit's time" >&2
    exit 1
fi
export SOURCE_DATE_EPOCH

changes=$(git status --porcelain)
if [[ -n $changes ]]; then
    {
        echo "package: WARNING: the working tree differs from the last commit $(git rev-parse --short HEAD):"
        echo "$changes"
        echo "package: these changes go into the Debian and Windows packages, not into the source"
        echo "package: archive; the packages carry the last commit's time but match no commit."
    } >&2
fi

scripts/install-deps.sh package
cmake --preset package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
portable=quindor-$version-win64

# Every artifact, by its file name in build/package: what SHA256SUMS covers and
# what the reproducibility check compares. A new artifact is built below and
# named here.
artifacts=(
    "quindor_${version}_amd64.deb"
    "$portable.exe"
    "$portable.zip"
    "quindor-$version-web.zip"
    "quindor-$version.tar.gz"
)

# A package from an earlier build would be taken for this one.
for artifact in "${artifacts[@]}" SHA256SUMS; do
    rm -f "build/package/$artifact"
done

cmake --build --preset package
cmake --preset windows
cmake --build --preset windows-package
cpack --preset package
cpack --preset windows-package

# The portable zip: the installer's files (the Windows build's install tree) in
# one folder. Info-ZIP's -X stores no owner and no extra times, -D no folder
# entries; the files carry the last commit's time (a zip stores local time,
# hence TZ=UTC above) and go in in byte order of their names.
stage=build/windows/portable
rm -rf "$stage"
cmake --install build/windows --prefix "$stage/$portable" >/dev/null
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$portable" -type f | sort | zip -X -D -9 -q "../../package/$portable.zip" -@)

# The web edition: the site folder zipped, entries in name order with the last
# commit's time and fixed modes. Only the site is built: the web tests'
# Node packages (the rest of the web build) come from the network and are no
# part of it.
cmake --preset web
cmake --build --preset web --target quindor_site
python3 packaging/web/zip-site.py build/web/site "quindor-$version-web" \
    "build/package/quindor-$version-web.zip"

# git archive gives each file the commit's time and owner root; the options fix
# what a user's git settings would change (modes, line ends), and gzip -n
# stores no name or time of its own.
git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="quindor-$version/" HEAD |
    gzip -9n >"build/package/quindor-$version.tar.gz"

(cd build/package && sha256sum -- "${artifacts[@]}" >SHA256SUMS)
echo "package: build/package/SHA256SUMS (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, commit $(git rev-parse HEAD)):"
cat build/package/SHA256SUMS
