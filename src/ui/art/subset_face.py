#!/usr/bin/env python3
"""Makes the game's copy of a face: only the characters the game can show, renamed.

  subset_face.py [--whole] [--unmap CHARACTERS] IN OUT FROM TO

Keeps the glyphs of Basic Latin, Latin-1 and the punctuation German text uses (dashes, quotes,
the ellipsis, the euro sign), with every layout feature, the hinting and every name record; in
the names the face goes by, FROM becomes TO. The face's licence (the SIL Open Font License)
reserves its name for the face as its authors made it, so a changed copy must carry a name of
its own. --whole keeps every glyph; --unmap maps the given characters to no glyph, so that the
font database takes them from the next family of a font's list. Run at build time from the
Debian font file (python3-fonttools).
"""

import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = "U+0020-007E,U+00A0-00FF,U+2010-2015,U+2018-201E,U+2022,U+2026,U+2030,U+2039-203A,U+20AC"
# Family, subfamily id, full name, PostScript name, typographic family, WWS family, and the
# unique id that repeats the full name.
RENAMED_IDS = {1, 3, 4, 6, 16, 18, 21}


def postscript(name):
    """The name as a PostScript name spells it: no spaces, no underscores."""
    return name.replace(" ", "").replace("_", "")


def cut(font, unmapped):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]  # a font editor's timestamps
    wanted = set(subset.parse_unicodes(CHARACTERS)) - {ord(c) for c in unmapped}
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(font)


def unmap(font, characters, source):
    """Takes the characters out of every subtable of the character map; the glyphs stay."""
    for character in characters:
        found = False
        for table in font["cmap"].tables:
            if ord(character) in table.cmap:
                del table.cmap[ord(character)]
                found = True
        if not found:
            sys.exit(f"subset_face.py: {source} maps no glyph to {character!r}")
    left = [c for c in characters if any(ord(c) in t.cmap for t in font["cmap"].tables)]
    if left:
        sys.exit(f"subset_face.py: {source} still maps {''.join(left)!r}")


def rename(font, old, new, source):
    renamed = 0
    for record in font["name"].names:
        if record.nameID in RENAMED_IDS:
            text = record.toUnicode()
            for was, becomes in ((old, new), (postscript(old), postscript(new))):
                text = text.replace(was, becomes)
            if text != record.toUnicode():
                record.string = text
                renamed += 1
    if not renamed:
        sys.exit(f"subset_face.py: no name of {source} holds {old!r}")


def main():
    parser = argparse.ArgumentParser(description="The game's copy of a face.")
    parser.add_argument("--whole", action="store_true", help="keep every glyph of the face")
    parser.add_argument("--unmap", default="", metavar="CHARACTERS",
                        help="characters the copy maps to no glyph")
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("old")
    parser.add_argument("new")
    arguments = parser.parse_args()
    # The build's output is the same bytes every time: the face keeps its own dates.
    font = TTFont(arguments.source, recalcTimestamp=False)
    if not arguments.whole:
        cut(font, arguments.unmap)
    if arguments.unmap and arguments.whole:
        unmap(font, arguments.unmap, arguments.source)
    elif arguments.unmap:
        # The cut left them out; a composite glyph may still have pulled one in.
        font_characters = set().union(*(t.cmap for t in font["cmap"].tables))
        if font_characters & {ord(c) for c in arguments.unmap}:
            unmap(font, [c for c in arguments.unmap if ord(c) in font_characters], arguments.source)
    rename(font, arguments.old, arguments.new, arguments.source)
    font.save(arguments.target)


if __name__ == "__main__":
    main()
