#!/usr/bin/python3
"""Makes the page's web fonts: the window's fonts cut down to the characters the program shows
(Latin-1, the euro sign and typographic punctuation), as WOFF2.

    make_fonts.py OUTDIR TAHOMA LIBERATION_SANS_BOLD LIBERATION_SERIF

Tahoma is Wine's free clone (LGPL-2.1+). The Liberation fonts are under the SIL Open Font
License with the Reserved Font Names Liberation, Arimo and Tinos: a cut-down font is a Modified
Version, which may not carry them, so the cut fonts are renamed "Mudatron Banner" and
"Mudatron Hint". Their licences are copied beside them by the build.
"""

import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHARACTERS = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [
    0x20AC, 0x2018, 0x2019, 0x201C, 0x201D, 0x2013, 0x2014, 0x2026, 0x00D7]


def cut(source, target, family=None):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    if family is not None:
        style = font["name"].getDebugName(2) or "Regular"
        postscript = family.replace(" ", "") + "-" + style.replace(" ", "")
        for record in font["name"].names:
            if record.nameID in (1, 16):
                record.string = family
            elif record.nameID in (3, 4):
                record.string = family + " " + style
            elif record.nameID == 6:
                record.string = postscript
        font["name"].names = [r for r in font["name"].names if r.nameID not in (16, 17)]
    font.flavor = "woff2"
    font.save(target)


def main(argv):
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    out, tahoma, sans_bold, serif = argv[1:]
    cut(tahoma, out + "/tahoma.woff2")
    cut(sans_bold, out + "/mudatron-banner.woff2", "Mudatron Banner")
    cut(serif, out + "/mudatron-hint.woff2", "Mudatron Hint")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
