#!/usr/bin/env bash
# Builds the web site of two commits and compares what the generator wrote,
# file by file: the site folder, the layout table and the fonts' request, and
# the font step's style. A side may also be a folder this script saved before.
#   scripts/compare-sites.sh [--keep DIR] A B
# A and B are commits (anything git rev-parse takes) or saved folders; with
# --keep the built sides stay in DIR/<commit> for later runs. Prints each file
# that differs (a unified diff for text) and exits 1 if any does.
# sw.js differs with any other file: it carries a digest of them all.
set -euo pipefail

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
keep=""
if [[ ${1:-} == --keep ]]; then
    keep=$2
    shift 2
fi
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--keep DIR] A B" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds COMMIT in a worktree of its own and copies the generated files to OUT.
build_side() {
    local commit=$1 out=$2
    local tree="$work/tree-$commit"
    git -C "$root" worktree add --detach --quiet "$tree" "$commit"
    (cd "$tree" && cmake --preset web >"$work/$commit.log" 2>&1 &&
        cmake --build --preset web -j6 --target quindor_site >>"$work/$commit.log" 2>&1) || {
        tail -30 "$work/$commit.log" >&2
        git -C "$root" worktree remove --force "$tree"
        return 1
    }
    mkdir -p "$out"
    cp -r "$tree/build/web/site" "$out/site"
    cp "$tree/build/web/layout.json" "$tree"/build/web/ui/web/fonts.json \
        "$tree"/build/web/ui/web/font-*.css "$out/"
    git -C "$root" worktree remove --force "$tree"
}

side() {
    local what=$1
    if [[ -d $what ]]; then
        echo "$what"
        return
    fi
    local commit
    commit=$(git -C "$root" rev-parse --short "$what^{commit}")
    local out="${keep:-$work}/$commit"
    if [[ ! -d $out ]]; then
        echo "building $commit" >&2
        build_side "$commit" "$out"
    fi
    echo "$out"
}

a=$(side "$1")
b=$(side "$2")
differ=0
while read -r file; do
    if [[ ! -f $a/$file ]]; then
        echo "only in $2: $file"
        differ=1
    elif [[ ! -f $b/$file ]]; then
        echo "only in $1: $file"
        differ=1
    elif ! cmp -s "$a/$file" "$b/$file"; then
        differ=1
        if grep -qI . "$a/$file"; then
            diff -u --label "$1/$file" --label "$2/$file" "$a/$file" "$b/$file" || true
        else
            echo "binary $file differs: $(stat -c %s "$a/$file") -> $(stat -c %s "$b/$file") bytes"
        fi
    fi
done < <( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sed 's|^\./||' | sort -u)
[[ $differ == 0 ]] && echo "the two sites are the same"
exit "$differ"
