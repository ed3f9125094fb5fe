"""Lists the characters that the product's strings use, for the fonts to be cut to.

The list changes far less often than the strings, and only then are the fonts made again.
"""

import argparse
from pathlib import Path

from . import hii
from .sources import run_tool, write_if_changed


def characters_in(package_lists):
    found = set()
    for package_list in package_lists:
        for texts in hii.read_strings(package_list).values():
            found.update(*texts.values())
    return sorted(character for character in found if character >= " ")


def read_characters(path):
    """The code points of a list that this tool wrote."""
    return {ord(character) for character in path.read_text(encoding="utf-8")}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("package_lists", type=Path, nargs="+")
    arguments = parser.parse_args()
    characters = characters_in(path.read_bytes() for path in arguments.package_lists)
    write_if_changed(arguments.output, "".join(characters))


if __name__ == "__main__":
    run_tool(main)
