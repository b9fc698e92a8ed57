#!/usr/bin/env bash
# Builds the game's packages into build/package:
#   quindor_<version>_amd64.deb     the Debian package, from an optimised build in
#                                   build/package (the package preset);
#   quindor-<version>-win64.exe     the Windows installer (NSIS) and
#   quindor-<version>-win64.zip     the portable zip, from the optimised MinGW-w64
#                                   cross build in build/windows (the windows
#                                   preset, whose tests run under Wine).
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
