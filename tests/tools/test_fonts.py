import io
import struct
from pathlib import Path

import pytest
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont
from kesto_build import console_font, fonts, hii
from kesto_build.characters import characters_in
from kesto_build.sources import SourceError
from PIL import ImageFont

UNIFONT = Path("/usr/share/unifont/unifont.hex")


def outline(font, character):
    glyph_set = font.getGlyphSet()
    glyph = glyph_set[font.getBestCmap()[ord(character)]]
    pen = DecomposingRecordingPen(glyph_set)
    glyph.draw(pen)
    return glyph.width, pen.value


def test_a_font_has_its_sources_outlines_and_only_the_ideographs_in_use():
    strings = hii.package_list(
        console_font.PACKAGE_LIST_GUID, [hii.string_package("chs", {2: "中\r\n한"})]
    )
    needed = set(map(ord, characters_in([strings])))
    data = fonts.make_font("bold", needed, "here")
    font = TTFont(io.BytesIO(data))

    for path, characters in ((fonts.STYLES["bold"], "Aéё°"), (fonts.FALLBACK, "中한→")):
        source = TTFont(fonts.FONT_FOLDER / path, fontNumber=0)
        for character in characters:
            assert outline(font, character) == outline(source, character)
    assert ord("文") not in font.getBestCmap()
    assert ImageFont.truetype(io.BytesIO(data), 20).getmask("한").getbbox()


def test_a_character_that_no_font_has_fails_the_build():
    with pytest.raises(SourceError, match="U\\+0E01"):
        fonts.make_font("regular", {ord("ก")}, "here")
    with pytest.raises(SourceError, match="U\\+D800"):
        console_font.read_bitmaps(UNIFONT, {0xD800})


def test_console_glyphs_are_narrow_or_wide_and_stand_on_the_baseline():
    package = console_font.font_package(console_font.read_bitmaps(UNIFONT, set(map(ord, "Ж丨"))))
    narrow_count, wide_count, narrow, rows, wide, attributes, left, right = struct.unpack(
        "<4xHH Hx19s HB19s19s3x", package
    )
    assert (narrow_count, wide_count, chr(narrow), chr(wide)) == (1, 1, "Ж", "丨")
    assert rows[14] and not rows[15]
    assert (attributes, set(left), set(right)) == (2, {0, 1}, {0})
