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
#   quindor-<version>.tar.gz        the sources of the last commit
#                                   (scripts/source-archive.sh), in a git
#                                   checkout only;
#   SHA256SUMS                      sha256sum's lines for all of them:
#                                   `cd build/package && sha256sum -c SHA256SUMS`.
# Every time written into a package is SOURCE_DATE_EPOCH: as set in the
# environment (the reproducible-builds.org convention), else, in a git
# checkout, the last commit's time. Outside a checkout (the source archive
# unpacked) it must be set, and git is not needed. The same sources and
# SOURCE_DATE_EPOCH give the same bytes in any folder, at any time, on Debian 12
# with the same packages (tests/package/check-reproducible.sh shows it, for a
# build from the source archive too): no build folder, owner or order of the
# file system gets in.
# The packages are built from the working tree: uncommitted changes go into all
# but the source archive, which this script then warns about.
set -euo pipefail
cd "$(dirname "$0")/.."

# Files and folders are packed with the same modes and times for everyone.
umask 022
export TZ=UTC LC_ALL=C

# A checkout of its own, not one this folder may lie in (a distribution's
# packaging repository holding the unpacked source archive).
checkout=false
if [[ -e .git ]]; then
    checkout=true
fi
if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
    if [[ ! $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]]; then
        echo "package: SOURCE_DATE_EPOCH must be whole seconds since 1970 (UTC), not '$SOURCE_DATE_EPOCH'" >&2
        exit 1
    fi
elif ! $checkout; then
    echo "package: not a git checkout: set SOURCE_DATE_EPOCH (seconds since 1970, UTC) to the time the packages are to carry, e.g. the release commit's" >&2
    exit 1
fi

scripts/install-deps.sh package
if $checkout; then
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    fi
    changes=$(git status --porcelain)
    if [[ -n $changes ]]; then
        {
            echo "package: WARNING: the working tree differs from the last commit $(git rev-parse --short HEAD):"
            echo "$changes"
            echo "package: these changes go into every package but the source archive, so the"
            echo "package: packages match no commit."
        } >&2
    fi
fi
export SOURCE_DATE_EPOCH

cmake --preset package
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
portable=quindor-$version-win64
source_archive=quindor-$version.tar.gz

# Every artifact, by its file name in build/package: what SHA256SUMS covers and
# what the reproducibility check compares. A new artifact is built below and
# named here.
artifacts=(
    "quindor_${version}_amd64.deb"
    "$portable.exe"
    "$portable.zip"
    "quindor-$version-web.zip"
)
if $checkout; then
    artifacts+=("$source_archive")
fi

# A package from an earlier build would be taken for this one.
for artifact in "${artifacts[@]}" "$source_archive" SHA256SUMS; do
    rm -f "build/package/$artifact"
done

cmake --build --preset package
cmake --preset windows
cmake --build --preset windows-package
cpack --preset package
cpack --preset windows-package

# The portable zip: the installer's files (the Windows build's install tree) in
# one folder. Info-ZIP's -X stores no owner and no extra times, -D no folder
# entries; the files carry SOURCE_DATE_EPOCH (a zip stores local time, hence
# TZ=UTC above) and go in in byte order of their names.
stage=build/windows/portable
rm -rf "$stage"
cmake --install build/windows --prefix "$stage/$portable" >/dev/null
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find "$portable" -type f | sort | zip -X -D -9 -q "../../package/$portable.zip" -@)

# The web edition: the site folder zipped, entries in name order with
# SOURCE_DATE_EPOCH and fixed modes. Only the site is built: the web tests'
# Node packages (the rest of the web build) come from the network and are no
# part of it.
cmake --preset web
cmake --build --preset web --target quindor_site
python3 packaging/web/zip-site.py build/web/site "quindor-$version-web" \
    "build/package/quindor-$version-web.zip"

if $checkout; then
    scripts/source-archive.sh HEAD "build/package/$source_archive"
    made_from="commit $(git rev-parse HEAD)"
else
    made_from="not a git checkout: no source archive"
fi

(cd build/package && sha256sum -- "${artifacts[@]}" >SHA256SUMS)
echo "package: build/package/SHA256SUMS (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH, $made_from):"
cat build/package/SHA256SUMS
