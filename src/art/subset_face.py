#!/usr/bin/env python3
"""Makes the game's copy of a face: only the characters the game can show, renamed.

  subset_face.py IN OUT FROM TO

Keeps the glyphs of Basic Latin, Latin-1 and the punctuation German text uses (dashes, quotes,
the ellipsis, the euro sign), with every layout feature, the hinting and every name record; in
the names the face goes by, FROM becomes TO. The face's licence (the SIL Open Font License)
reserves its name for the face as its authors made it, so a copy with glyphs left out must
carry a name of its own. Run at build time from the Debian font file (python3-fonttools).
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = "U+0020-007E,U+00A0-00FF,U+2010-2015,U+2018-201E,U+2022,U+2026,U+2030,U+2039-203A,U+20AC"
# Family, subfamily id, full name, PostScript name, typographic family, WWS family, and the
# unique id that repeats the full name.
RENAMED_IDS = {1, 3, 4, 6, 16, 18, 21}


def main():
    source, target, old, new = sys.argv[1:5]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]  # a font editor's timestamps
    # The build's output is the same bytes every time: the face keeps its own dates.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(CHARACTERS))
    subsetter.subset(font)
    renamed = 0
    for record in font["name"].names:
        if record.nameID in RENAMED_IDS:
            text = record.toUnicode()
            for was, becomes in ((old, new), (old.replace(" ", ""), new.replace(" ", ""))):
                text = text.replace(was, becomes)
            if text != record.toUnicode():
                record.string = text
                renamed += 1
    if not renamed:
        sys.exit(f"subset_face.py: no name of {source} holds {old!r}")
    font.save(target)


if __name__ == "__main__":
    main()
