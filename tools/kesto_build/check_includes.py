"""Fails on an #include that goes against the order of the top-level folders."""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
# Only platform/ may use these, because only there are calls into them guarded.
LIBRARY_HEADER = re.compile(r"(.*/)?(cairo|pixman|ft2build|png|zlib|lzma)[\w-]*\.h|freetype.*")


def allowed_folders(order):
    """Maps each folder to the folders that it may include."""
    allowed = {folder: set(order[: place + 1]) for place, folder in enumerate(order)}
    allowed["include"] = set()
    allowed["board"] = {"platform", "board"}
    return allowed


def violations(root, order):
    allowed = allowed_folders(order)
    guarded = {*allowed, "tests", "tools", ".."}
    for folder, may_include in allowed.items():
        for path in sorted([*(root / folder).rglob("*.h"), *(root / folder).rglob("*.cpp")]):
            for number, line in enumerate(path.read_text().splitlines(), 1):
                if not (found := INCLUDE.match(line)):
                    continue
                header = found[1]
                place = f"{path.relative_to(root)}:{number}"
                if header.split("/")[0] in guarded - may_include:
                    yield f"{place}: {folder}/ may not include {header}"
                elif "<" in line and LIBRARY_HEADER.fullmatch(header) and folder != "platform":
                    yield f"{place}: only platform/ may include <{header}>"


def main(root, *order):
    if found := list(violations(Path(root), order)):
        sys.exit("\n".join(found))


if __name__ == "__main__":
    main(*sys.argv[1:])
