#!/usr/bin/env python3
"""Zips the web edition's site the same way every time: one folder inside,
entries in sorted order, every time stamp SOURCE_DATE_EPOCH (UTC), files
mode 644 and folders 755, so the same site gives the same bytes.

Usage: SOURCE_DATE_EPOCH=SECONDS zip-site.py SITE_DIR FOLDER_NAME OUTPUT_ZIP
"""
import os
import sys
import time
import zipfile
from pathlib import Path

# A zip's time stamps start in 1980.
ZIP_EPOCH = 315532800


def main(argv):
    if len(argv) != 4 or "SOURCE_DATE_EPOCH" not in os.environ:
        sys.exit(__doc__)
    site, folder, output = Path(argv[1]), argv[2], Path(argv[3])
    stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), ZIP_EPOCH))[:6]

    paths = sorted(path.relative_to(site).as_posix() for path in site.rglob("*"))
    output.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(output, "w") as archive:
        for name in [""] + paths:
            source = site / name
            entry = f"{folder}/{name}" if name else f"{folder}/"
            if source.is_dir():
                info = zipfile.ZipInfo(entry.rstrip("/") + "/", stamp)
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            else:
                info = zipfile.ZipInfo(entry, stamp)
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, source.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
