"""Cuts Open Sans down to Latin and Cyrillic, as the font that is compiled into the driver."""

import argparse
import io

from fontTools import subset

from .sources import generated_header, run_tool, write_if_changed

SOURCE = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), *range(0x400, 0x460), 0x152, 0x153, 0x2019]
BYTES_PER_LINE = 24


def make_font():
    # Name 13 is the licence notice, which must stay with the font.
    options = subset.Options(
        hinting=False, layout_features=[], notdef_outline=True, name_IDs=[0, 1, 2, 13]
    )
    font = subset.load_font(SOURCE, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=CHARACTERS)
    cutter.subset(font)
    output = io.BytesIO()
    subset.save_font(font, output, options)
    return output.getvalue()


def string_literal(data):
    rows = (data[at : at + BYTES_PER_LINE] for at in range(0, len(data), BYTES_PER_LINE))
    return "\n".join('    "' + "".join(f"\\x{byte:02x}" for byte in row) + '"' for row in rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("header")
    body = f"inline constexpr char kBuiltInFontBytes[] =\n{string_literal(make_font())};\n"
    write_if_changed(parser.parse_args().header, generated_header("Open Sans", body))


if __name__ == "__main__":
    run_tool(main)
