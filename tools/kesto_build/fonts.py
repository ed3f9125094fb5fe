"""Makes a TrueType font of the graphical setup: one face for all nine languages.

Latin and Cyrillic come whole from the style's own font. Whatever else the strings use comes from
a font with Chinese, Japanese and Korean. Hinting and layout tables are left out.
"""

import argparse
import io
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont

from .characters import read_characters
from .sources import Place, SourceError, run_tool, write_if_changed

FONT_FOLDER = Path("/usr/share/fonts/truetype")
STYLES = {
    "regular": "open-sans/OpenSans-Regular.ttf",
    "bold": "open-sans/OpenSans-Semibold.ttf",
    "condensed": "roboto/unhinted/RobotoCondensed-Regular.ttf",
}
FALLBACK = "wqy/wqy-microhei.ttc"

# Kept as far as the fonts have them, for the strings of other drivers and for typed text.
ALWAYS_KEPT = {
    *range(0x20, 0x7F),
    *range(0xA0, 0x250),
    *range(0x400, 0x500),
    *range(0x2010, 0x2027),
    *map(ord, "€™℃←↑→↓−■□▲►▼◄○●"),
}

_COPYRIGHT_NAME, _LICENCE_NAME = 0, 13


class _Source:
    def __init__(self, path):
        self.font = TTFont(FONT_FOLDER / path, fontNumber=0, lazy=True)
        # Reading the names of tens of thousands of glyphs takes longer than all the rest.
        self.font.setGlyphOrder([f"g{index}" for index in range(self.font["maxp"].numGlyphs)])
        self.cmap = self.font.getBestCmap()


class _Glyphs:
    """The glyphs of the new font. Outlines are copied as they are stored, without decoding."""

    def __init__(self):
        self.outlines, self.metrics, self._names = {}, {}, {}

    def copy(self, source, name):
        if (source, name) in self._names:
            return self._names[source, name]
        new_name = self._names[source, name] = f"g{len(self._names)}" if self._names else ".notdef"
        table = source.font["glyf"]
        glyph = self.outlines[new_name] = table.glyphs[name]
        self.metrics[new_name] = source.font["hmtx"][name]
        glyph.trim(remove_hinting=True)
        if glyph.isComposite():
            glyph.expand(table)
            for component in glyph.components:
                component.glyphName = self.copy(source, component.glyphName)
        return new_name


def make_font(style, needed, place):
    """The bytes of the font. Fails, blaming `place`, on a needed character that no font has."""
    sources = [_Source(STYLES[style]), _Source(FALLBACK)]
    glyphs = _Glyphs()
    glyphs.copy(sources[0], "g0")
    cmap = {}
    for code in sorted(needed | ALWAYS_KEPT):
        if source := next((source for source in sources if code in source.cmap), None):
            cmap[code] = glyphs.copy(source, source.cmap[code])
    if missing := sorted(needed - cmap.keys()):
        listed = ", ".join(f"{chr(code)} (U+{code:04X})" for code in missing)
        raise SourceError(place, f"the strings use characters that no font has: {listed}")
    return _assemble(style, [source.font for source in sources], glyphs, cmap)


def _assemble(style, fonts, glyphs, cmap):
    (units,) = {font["head"].unitsPerEm for font in fonts}
    ascent, descent = fonts[0]["hhea"].ascent, fonts[0]["hhea"].descent
    builder = FontBuilder(units)
    builder.font.recalcBBoxes = builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(list(glyphs.outlines))
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs.outlines, calcGlyphBounds=False)
    builder.setupHorizontalMetrics(glyphs.metrics)
    builder.setupHorizontalHeader(ascent=ascent, descent=descent)
    builder.setupOS2(sTypoAscender=ascent, sTypoDescender=descent)
    builder.setupPost(keepGlyphNames=False)

    def notices(name):
        return " ".join(font["name"].getDebugName(name) or "" for font in fonts)

    names = {"familyName": "Kesto Sans", "styleName": style.title()}
    names |= {"copyright": notices(_COPYRIGHT_NAME), "licenseDescription": notices(_LICENCE_NAME)}
    builder.setupNameTable(names, mac=False)

    # What would otherwise be measured from the decoded outlines.
    for table, pick, fields in (
        ("head", min, "xMin yMin created modified"),
        ("head", max, "xMax yMax"),
        ("hhea", max, "advanceWidthMax"),
        ("maxp", max, "maxPoints maxContours maxCompositePoints maxCompositeContours"),
        ("maxp", max, "maxComponentElements maxComponentDepth"),
    ):
        for field in fields.split():
            setattr(builder.font[table], field, pick(getattr(f[table], field) for f in fonts))

    output = io.BytesIO()
    builder.save(output)
    return output.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("style", choices=STYLES)
    parser.add_argument("characters", type=Path)
    parser.add_argument("output", type=Path)
    arguments = parser.parse_args()
    needed = read_characters(arguments.characters)
    write_if_changed(
        arguments.output, make_font(arguments.style, needed, Place(arguments.characters))
    )


if __name__ == "__main__":
    run_tool(main)
