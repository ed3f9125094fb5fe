"""Makes the board's glyph package for the text console from a bitmap font in .hex format.

Firmware brings Latin-1 and the line-drawing characters. The package adds the alphabets whole, and
of the large scripts what the given string packages use.
"""

import argparse
import struct
from pathlib import Path

from . import hii
from .sources import Place, SourceError, run_tool, write_if_changed

PACKAGE_LIST_GUID = "5E0C7B42-93D6-4A1F-8C57-2B64F1A9D03E"

LATIN_EXTENDED = range(0x0100, 0x0180)
CYRILLIC = range(0x0400, 0x0460)
# The firmware's own are as high as a cell, so that lines join.
LINE_DRAWING = range(0x2500, 0x2600)

SOURCE_HEIGHT = 16
# A cell is 19 rows high; this puts the source's baseline on that of the firmware's font.
ROWS_ABOVE, ROWS_BELOW = 1, 2
GLYPH_WIDE = 0x02


def wanted_characters(package_lists):
    codes = {*LATIN_EXTENDED, *CYRILLIC}
    for data in package_lists:
        for texts in hii.read_strings(data).values():
            codes.update(map(ord, "".join(texts.values())))
    return {code for code in codes if code > 0xFF and code not in LINE_DRAWING}


def read_bitmaps(path, codes):
    """The rows of each wanted glyph: one byte a row when it is narrow, two when it is wide."""
    bitmaps = {}
    for line in path.read_text().splitlines():
        code, rows = line.split(":")
        if int(code, 16) in codes:
            bitmaps[int(code, 16)] = bytes.fromhex(rows)
    if missing := codes - bitmaps.keys():
        raise SourceError(Place(path), f"no glyph for U+{min(missing):04X}")
    return bitmaps


def _column(rows):
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def font_package(bitmaps):
    narrow, wide = [], []
    for code, rows in sorted(bitmaps.items()):
        if len(rows) == SOURCE_HEIGHT:
            narrow.append(struct.pack("<HB", code, 0) + _column(rows))
        else:
            halves = _column(rows[0::2]) + _column(rows[1::2])
            wide.append(struct.pack("<HB", code, GLYPH_WIDE) + halves + bytes(3))
    body = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    return hii.package(hii.PackageType.SIMPLE_FONTS, body)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("font", type=Path)
    parser.add_argument("strings", type=Path, nargs="+", help="package lists")
    parser.add_argument("--package", type=Path, required=True)
    arguments = parser.parse_args()

    codes = wanted_characters(path.read_bytes() for path in arguments.strings)
    package = font_package(read_bitmaps(arguments.font, codes))
    write_if_changed(arguments.package, hii.package_list(PACKAGE_LIST_GUID, [package]))


if __name__ == "__main__":
    run_tool(main)
