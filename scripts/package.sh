#!/usr/bin/env bash
# Builds the Debian package build/package/quindor_<version>_amd64.deb from an
# optimised build in build/package (the package preset).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
cmake --preset package
cmake --build --preset package
# A package from an earlier version would be taken for this one.
rm -f build/package/quindor_*.deb
cpack --preset package
