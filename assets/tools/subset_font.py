#!/usr/bin/env python3
"""Makes the copy of a Liberation face that the program carries.

    subset_font.py SOURCE.ttf OUTPUT.ttf FAMILY CHARACTERS

Keeps the glyphs of CHARACTERS (fontTools' --unicodes syntax) with their hinting and layout
features, so the copy draws the same pixels as the original, and renames the family to
FAMILY: the licence reserves the name "Liberation" for unmodified fonts, and a name of its
own keeps the copy from standing in for an installed Liberation font.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def main():
    source, output, family, characters = sys.argv[1:5]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.drop_tables += ["FFTM"]  # a font editor's time stamps
    # The copy keeps the source face's dates (head.created, head.modified): saving would
    # otherwise stamp the time of the build into it, and no two builds would be the same.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(characters))
    subsetter.subset(font)

    names = font["name"]
    style = names.getDebugName(2)
    full = family if style == "Regular" else f"{family} {style}"
    postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (3, 4):
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
    font.save(output)


if __name__ == "__main__":
    main()
