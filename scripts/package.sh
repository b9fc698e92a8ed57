#!/usr/bin/env bash
# Builds the game's packages into build/package:
#   quindor_<version>_amd64.deb     the Debian package, from an optimised build in
#                                   build/package (the package preset);
#   quindor-<version>-win64.exe     the Windows installer (NSIS) and
#   quindor-<version>-win64.zip     the portable zip, from the optimised MinGW-w64
#                                   cross build in build/windows (the windows
#                                   preset, whose tests run under Wine);
#   quindor-<version>-web.zip       the web edition's site (the web preset),
#                                   ready to be served as static files.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
cmake --preset package
cmake --build --preset package
cmake --preset windows
cmake --build --preset windows-package
# A package from an earlier version would be taken for this one.
rm -f build/package/quindor_*.deb build/package/quindor-*-win64.exe build/package/quindor-*-win64.zip
cpack --preset package
cpack --preset windows-package

# The web edition: the site folder zipped, the same bytes from the same sources.
cmake --preset web
cmake --build --preset web
version=$(sed -nE 's/^ +VERSION ([0-9.]+)$/\1/p' CMakeLists.txt | head -n1)
rm -f build/package/quindor-*-web.zip
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} \
    python3 packaging/web/zip-site.py build/web/site "quindor-$version-web" \
    "build/package/quindor-$version-web.zip"
