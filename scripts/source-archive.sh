#!/usr/bin/env bash
# Writes the source archive of a commit of this repository: OUTPUT, named
# <folder>.tar.gz, holds the commit's files in one folder <folder>/. The same
# commit gives the same bytes in any checkout, at any time: git archive gives
# each file the commit's time and owner root and writes the commit's id into
# the header (git get-tar-commit-id reads it back); the options fix what a
# user's git settings would change (modes, line ends), and gzip -n stores no
# name or time of its own. scripts/package.sh makes the release's archive with
# it, tests/package/check-reproducible.sh makes it again.
# Usage: scripts/source-archive.sh COMMIT OUTPUT.tar.gz
set -euo pipefail

if [[ $# -ne 2 || $2 != *.tar.gz ]]; then
    echo "usage: $0 COMMIT OUTPUT.tar.gz" >&2
    exit 2
fi
commit=$1 output=$2
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(basename "$output" .tar.gz)

# Written aside first: a failed run leaves no archive to be taken for a whole one.
git -C "$root" -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="$folder/" "$commit" | gzip -9n >"$output.part"
mv -f "$output.part" "$output"
