#!/usr/bin/python3
"""Fails when a Markdown file of the project links to a file, folder, picture
or heading that is not there.

Usage: check-links.py SOURCE-DIR

Checks every Markdown file git knows in SOURCE-DIR (tracked, or new and not
ignored; without git, every *.md outside build trees and node_modules): the
targets of its links and pictures ([text](target), ![alt](target), [id]:
target definitions, <a href> and <img src>), relative to the file, or to
SOURCE-DIR when they start with /. Addresses with a scheme (https:, mailto:)
are not followed. A #fragment after a Markdown file, or alone, must name one
of that file's headings as GitHub makes their anchors, or an id or name of an
HTML element in it. Code blocks and code spans are skipped.
"""
import os
import re
import subprocess
import sys
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")
# [text](target "title") and ![alt](target); the text may hold one level of
# brackets (a picture inside a link).
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^\s)]+)(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
HTML_TARGET = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.I)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']*)[\"']", re.I)
SCHEME = re.compile(r"^[a-z][a-z0-9+.-]*:", re.I)


def markdown_files(root):
    try:
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", "*.md"],
            check=True, capture_output=True, text=True).stdout.split("\0")
        return sorted({name for name in listed if name and os.path.isfile(os.path.join(root, name))})
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = [d for d in subfolders if d not in (".git", "node_modules") and not d.startswith("build")]
            found += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith(".md")]
        return sorted(found)


def outside_code(text):
    """The lines outside fenced code blocks, with their numbers."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                fence = None
        elif opening:
            fence = opening.group(1)
        else:
            yield number, line


def heading_text(raw):
    """A heading's text as GitHub renders it: links by their text, no code or emphasis marks."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", raw)
    text = re.sub(r"<[^>]+>", "", text)
    return text.replace("`", "").replace("*", "")


def slug(text):
    """GitHub's anchor for a heading: lower case, punctuation other than - and _ dropped, spaces as -."""
    return re.sub(r"[^\w\- ]", "", text.strip().lower()).replace(" ", "-")


def anchors(text):
    """The anchors of a Markdown file's headings (numbered -1, -2 ... when repeated) and HTML ids and names."""
    found = set()
    seen = {}
    previous, previous_number = "", 0
    for number, line in outside_code(text):
        match = HEADING.match(line)
        title = match.group(2) if match else None
        if title is None and previous_number == number - 1 and previous.strip() and \
                SETEXT_UNDERLINE.match(line) and not previous.lstrip().startswith(("|", "-", "*", ">")):
            title = previous.strip()
        if title is not None:
            base = slug(heading_text(title))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ANCHOR.findall(line))
        previous, previous_number = line, number
    return found


def targets(text):
    for number, line in outside_code(text):
        line = CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(1)
        match = DEFINITION.match(line)
        if match:
            yield number, match.group(1)
        for match in HTML_TARGET.finditer(line):
            yield number, match.group(1)


def main():
    if len(sys.argv) != 2:
        print("usage: check-links.py SOURCE-DIR", file=sys.stderr)
        return 2
    root = os.path.realpath(sys.argv[1])
    files = markdown_files(root)
    if not files:
        print(f"check-links: no Markdown files in {root}", file=sys.stderr)
        return 1
    anchor_cache = {}

    def anchors_of(path):
        if path not in anchor_cache:
            with open(path, encoding="utf-8") as f:
                anchor_cache[path] = anchors(f.read())
        return anchor_cache[path]

    broken = []
    checked = 0
    for name in files:
        path = os.path.join(root, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for number, target in targets(text):
            target = target.strip("<>")
            if not target or SCHEME.match(target) or target.startswith("//"):
                continue
            checked += 1
            where = f"{name}:{number}: {target}"
            file_part, _, fragment = target.partition("#")
            file_part = urllib.parse.unquote(file_part.split("?")[0])
            if not file_part:
                resolved = path
            elif file_part.startswith("/"):
                resolved = os.path.join(root, file_part.lstrip("/"))
            else:
                resolved = os.path.normpath(os.path.join(os.path.dirname(path), file_part))
            if not os.path.realpath(resolved).startswith(root + os.sep) and resolved != root:
                broken.append(f"{where}: leaves the project")
                continue
            if not os.path.exists(resolved):
                broken.append(f"{where}: no such file or folder")
                continue
            if fragment and resolved.endswith(".md") and os.path.isfile(resolved):
                if urllib.parse.unquote(fragment) not in anchors_of(resolved):
                    broken.append(f"{where}: no heading or anchor #{fragment} in {os.path.relpath(resolved, root)}")
    for line in broken:
        print(f"check-links: BROKEN {line}", file=sys.stderr)
    print(f"check-links: {checked} relative links and pictures in {len(files)} Markdown files, {len(broken)} broken")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
