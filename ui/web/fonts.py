#!/usr/bin/python3
"""Makes the web page's fonts: each web face subset to the characters the
page shows in it, renamed (the fonts' licences reserve their names for the
unmodified fonts) and saved as WOFF2 into the site, and two pieces of CSS for
the site generator: the faces' declarations (FACES_CSS), which go into the
style fetched after the first frame, and the fitted sizes (FITS_CSS), which go
into the page itself: a control whose widest text would not fit at its table
size gets the size that fits, as the desktop windows do, never below the
smallest size (in the desktop layout only: laid out for a hand, texts wrap).

Usage: fonts.py FONTS_JSON SITE_DIR FACES_CSS FITS_CSS KEY=FONT_FILE...
"""
import io
import json
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

# A line must fit with this much to spare: browsers place glyphs on fractions
# of a pixel, and round.
SPARE_PIXELS = 1.0


def subset_face(source, text, family, weight):
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0]  # the copyright notice stays; the licences ship beside
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]  # FontForge's time stamps: nothing a browser reads
    font = subset.load_font(source, options)
    # The source font's time stamp stays: the same fonts give the same files.
    font.recalcTimestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    style = "Bold" if weight >= 700 else "Regular"
    names = font["name"]
    for record_id, value in ((1, family), (2, style), (4, f"{family} {style}"),
                             (6, f"{family.replace(' ', '')}-{style}")):
        names.setName(value, record_id, 3, 1, 0x409)
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue()


def line_width(font, line, pixel_size):
    cmap = font.getBestCmap()
    metrics = font["hmtx"]
    units = sum(metrics[cmap[ord(c)]][0] for c in line)
    return units * pixel_size / font["head"].unitsPerEm


def main(argv):
    if len(argv) < 6:
        sys.exit(__doc__)
    request = json.loads(Path(argv[1]).read_text(encoding="utf-8"))
    site = Path(argv[2])
    faces_css = Path(argv[3])
    fits_css = Path(argv[4])
    sources = dict(arg.split("=", 1) for arg in argv[5:])

    faces = []
    for face in request["faces"]:
        data = subset_face(sources[face["source"]], face["text"], face["family"], face["weight"])
        target = site / face["file"]
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
        faces.append(
            '@font-face{font-family:"%s";font-weight:%d;font-style:normal;font-display:swap;'
            'src:url(%s) format("woff2")}' % (face["family"], face["weight"], face["file"]))

    smallest = request["smallestPixelSize"]
    fitted_sizes = []
    fonts = {}
    for fit in request["fits"]:
        key = fit["source"]
        font = fonts.setdefault(key, TTFont(sources[key]))
        size = fit["pixelSize"]
        widest = max(line_width(font, line, size) for line in fit["lines"])
        room = fit["room"] - SPARE_PIXELS
        if widest <= room:
            continue
        fitted = size * room / widest
        if fitted < smallest:
            sys.exit("fonts.py: %s: %r needs %.1f px at the smallest size, has %.1f"
                     % (fit["id"], fit["lines"], widest * smallest / size, room))
        fitted = int(fitted * 100) / 100
        print("fonts.py: %s at %.2f px instead of %.2f px to fit %.0f px"
              % (fit["id"], fitted, size, fit["room"]))
        fitted_sizes.append("#%s{font-size:calc(%s*var(--u))}" % (fit["id"], fitted))
    fits = ["@media %s{\n%s\n}" % (request["desktopMedia"], "\n".join(fitted_sizes))] if fitted_sizes else []

    faces_css.write_text("\n".join(faces) + "\n", encoding="utf-8")
    fits_css.write_text("".join(line + "\n" for line in fits), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
