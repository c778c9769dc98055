"""Subsets the IPA fonts to the characters the game's texts and tables use, as WOFF2.

Usage: fonts.py ROOT OUTDIR. The characters come from the game's sources (UTF-8),
the page, and the name tables (code page 932); kana, full-width forms and ASCII are
kept whole so that most typed names draw in the game's own fonts too.
"""
import pathlib
import re
import sys

from fontTools import subset

root = pathlib.Path(sys.argv[1])
outdir = pathlib.Path(sys.argv[2])

chars = set()
for pattern in ("src/game/*.cpp", "src/game/*.h", "src/records/*.cpp", "frontends/web/src/*.cpp", "frontends/web/site/index.html",
                "frontends/web/site/zabel.js", "frontends/web/site/labels.js", "frontends/web/site/pictures.js", "frontends/web/site/sound.js",
                "frontends/web/site/boxes.js", "frontends/web/site/storage.js"):
    for p in root.glob(pattern):
        chars.update(p.read_text(encoding="utf-8"))
for p in (root / "data/dat").glob("*.dat"):
    chars.update(p.read_bytes().decode("cp932", errors="replace"))
ranges = [(0x20, 0x7E), (0xFF61, 0xFF9F), (0x3000, 0x303F), (0x3041, 0x3096), (0x309B, 0x309E),
          (0x30A1, 0x30FE), (0xFF01, 0xFF5E), (0x2190, 0x2193), (0x25A0, 0x25CF), (0x2605, 0x2606)]
for a, b in ranges:
    chars.update(chr(c) for c in range(a, b + 1))
chars.add("\u3000")
chars = {c for c in chars if ord(c) >= 0x20 and not re.match(r"\s", c) or c in (" ", "\u3000")}
text = "".join(sorted(chars))

fonts = {
    "pgothic.woff2": "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "pmincho.woff2": "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
    "gothic.woff2": "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
}
outdir.mkdir(parents=True, exist_ok=True)
for name, source in fonts.items():
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(source, options)
    s = subset.Subsetter(options)
    s.populate(text=text)
    s.subset(font)
    subset.save_font(font, str(outdir / name), options)
print(f"fonts: {len(text)} characters")
