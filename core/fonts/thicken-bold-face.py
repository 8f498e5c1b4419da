#!/usr/bin/python3
"""Thickens the strokes of Wine's Tahoma Bold, keeping every advance width.

Wine's "Tahoma Bold" has the regular face's outlines on wider advances, so
bold text looked like regular text spaced out. Every outline is made heavier
by STROKE font units across and LIFT units up and down (half on each side of
a stem or a bar) and moved right by half of STROKE, so that each glyph keeps
its left side bearing and fills the extra width its advance already had.
Vertical strokes grow far more than horizontal ones, as in a drawn bold face,
and the gaps between a stem and its dot (i, j) stay open. Advance widths,
kerning, the vertical metrics and the names stay as they are: text is
measured and laid out exactly as with the source face. So do the embedded
bitmaps of 9 to 16 pixels: Qt takes the line heights of a face with embedded
bitmaps from FreeType and those of one without from its OS/2 table, which
would make most lines a pixel or two shorter. Antialiased text, the only kind
the program draws, comes from the outlines at every size.

Usage: thicken-bold-face.py SOURCE.ttf OUTPUT.ttf
Needs Debian's python3-fontforge. Set SOURCE_DATE_EPOCH for a reproducible file.
"""

import os
import sys
import tempfile

# Font units of 2048 to the em: the stems are about 185 across, these make
# them about 335, the weight of a true bold; bars grow from about 180 to 230.
STROKE = 150
LIFT = 50


def thicken(glyph):
    import psMat

    advance = glyph.width
    # Wine's outlines have overlapping and reversed contours, which
    # stroking turns into holes.
    glyph.removeOverlap()
    glyph.correctDirection()
    outline = glyph.foreground.dup()
    # The pen's track around every contour, joined with the glyph itself: the
    # outline grown by half the pen on every side.
    glyph.stroke("elliptical", STROKE, LIFT, 0, "round", "round")
    grown = glyph.foreground
    grown += outline
    glyph.foreground = grown
    glyph.removeOverlap()
    glyph.transform(psMat.translate(STROKE / 2, 0))
    glyph.width = advance


def advances(font):
    return {g.glyphname: g.width for g in font.glyphs()}


def make_thickened_face(source, output):
    import fontforge

    font = fontforge.open(source)
    before = advances(font)
    # Stroking works on cubic outlines; the TrueType file gets quadratic
    # ones again when it is written.
    font.layers["Fore"].is_quadratic = False
    for glyph in font.glyphs():
        # Composite glyphs (accented letters) follow their thickened parts.
        if glyph.references or len(glyph.foreground) == 0:
            continue
        thicken(glyph)
    font.generate(output, bitmap_type="ttf")

    written = fontforge.open(output)
    if advances(written) != before:
        sys.exit("thicken-bold-face: advance widths changed in " + output)
    if written.gpos_lookups != font.gpos_lookups:
        sys.exit("thicken-bold-face: kerning lookups changed in " + output)


def main(source, output):
    # FontForge writes its notes (tables it skips, contours it repairs)
    # straight to the standard error, dozens per run: they are shown only when
    # making the face fails.
    notes = tempfile.TemporaryFile()
    stderr = os.dup(2)
    os.dup2(notes.fileno(), 2)
    try:
        make_thickened_face(source, output)
    except BaseException:
        os.dup2(stderr, 2)
        notes.seek(0)
        sys.stderr.buffer.write(notes.read())
        raise
    finally:
        os.dup2(stderr, 2)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
