"""Builds the image package of the graphical setup and the ImageId enum from resources/images/.

Each images.txt there has one row a picture; README.md beside the first describes the rows.
"""

import argparse
import hashlib
import itertools
import re
import string
import struct
import subprocess
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from .sources import (
    Place,
    SourceError,
    enum_definition,
    generated_header,
    run_tool,
    write_if_changed,
)

SIGNATURE = b"KIMG"
FIRST_FREE_ID = 3000

_NUMBER = r"0x[0-9A-Fa-f]+|[1-9]\d*"
_ROW = re.compile(rf"(?:-|({_NUMBER})(?:-({_NUMBER}))?)\s+([A-Z]\w*)\s+(\S+)((?:\s+\w+=\S+)*)")


@dataclass
class Picture:
    place: Place
    id: int | None
    name: str
    svg: str


def load_pictures(root):
    """The pictures of every table under `root`, checked, each with its id."""
    pictures = []
    for table in sorted(root.rglob("images.txt")):
        for number, line in enumerate(table.read_text(encoding="utf-8").split("\n"), 1):
            if line.strip() and not line.startswith("#"):
                pictures += _read_row(Place(table, number), line.strip())
    seen = {}
    for picture in pictures:
        for key in filter(None, (picture.id, picture.name)):
            if (first := seen.setdefault(key, picture)) is not picture:
                raise SourceError(picture.place, f"{key} is already used at {first.place}")
    free_ids = (number for number in itertools.count(FIRST_FREE_ID) if number not in seen)
    for picture in pictures:
        picture.id = picture.id or next(free_ids)
    return pictures


def render(place, svg):
    """A PNG of the size that the SVG states."""
    result = subprocess.run(["rsvg-convert"], input=svg.encode(), capture_output=True, check=False)
    if result.returncode != 0:
        raise SourceError(place, " ".join(result.stderr.decode().split()))
    return result.stdout


_CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # By PNG colour type, at 8 bits a channel.


def _chunks(png):
    at = 8
    while at < len(png):
        (size,) = struct.unpack_from(">I", png, at)
        yield png[at + 4 : at + 8], png[at + 8 : at + 8 + size]
        at += 12 + size


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _paeth(left, up, up_left):
    guess = left + up - up_left
    distances = abs(guess - left), abs(guess - up), abs(guess - up_left)
    return (left, up, up_left)[distances.index(min(distances))]


def _unfiltered_row(kind, row, previous, step):
    """A row as it was before PNG filter `kind` (none, sub, up, average, Paeth) was applied."""
    if kind == 0:
        return bytearray(row)
    if kind == 2:
        return bytearray((a + b) & 0xFF for a, b in zip(row, previous))
    out = bytearray(row)
    for i in range(len(out)):
        left = out[i - step] if i >= step else 0
        up_left = previous[i - step] if i >= step else 0
        if kind == 1:
            guess = left
        elif kind == 3:
            guess = (left + previous[i]) // 2
        else:
            guess = _paeth(left, previous[i], up_left)
        out[i] = (out[i] + guess) & 0xFF
    return out


def without_row_filters(png):
    """The same pixels with no filter on any row, which the driver unpacks faster. Only 8-bit
    pictures without interlacing are rewritten."""
    chunks = list(_chunks(png))
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if depth != 8 or interlace or colour not in _CHANNELS:
        return png
    step = _CHANNELS[colour]
    stride = width * step
    packed = zlib.decompress(b"".join(data for kind, data in chunks if kind == b"IDAT"))
    previous, rows = bytearray(stride), []
    for y in range(height):
        line = packed[y * (stride + 1) : (y + 1) * (stride + 1)]
        previous = _unfiltered_row(line[0], line[1:], previous, step)
        rows.append(b"\0" + previous)
    body = [_chunk(kind, data) for kind, data in chunks if kind not in (b"IDAT", b"IEND")]
    idat = _chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    return png[:8] + b"".join(body) + idat + _chunk(b"IEND", b"")


def build_package(pictures, cache):
    """The signature, a count, an (id, offset, size) for each picture, then the PNGs."""

    def render_once(picture):
        path = cache / f"{hashlib.sha256(picture.svg.encode()).hexdigest()}.unfiltered.png"
        if path.exists():
            return path.read_bytes()
        png = without_row_filters(render(picture.place, picture.svg))
        partial = path.with_suffix(f".{picture.id}")
        partial.write_bytes(png)
        partial.replace(path)
        return png

    cache.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(max_workers=4) as pool:
        files = list(pool.map(render_once, pictures))
    offsets = itertools.accumulate(map(len, files), initial=8 + 12 * len(files))
    index = (
        struct.pack("<III", p.id, at, len(png)) for p, at, png in zip(pictures, offsets, files)
    )
    return SIGNATURE + struct.pack("<I", len(files)) + b"".join(index) + b"".join(files)


def _read_row(place, line):
    row = _ROW.fullmatch(line)
    if not row:
        raise SourceError(place, "a row is: id, name, file, and any name=value")
    first, last = (text and int(text, 0) for text in (row[1], row[2] or row[1]))
    if first and not first <= last <= 0xFFFF:
        raise SourceError(place, "ids are 16-bit numbers, and a range runs upwards")
    path = place.path.parent / row[4]
    if not path.is_file():
        raise SourceError(place, f"there is no file {path}")
    template = string.Template(path.read_text(encoding="utf-8"))
    parameters = dict(item.split("=", 1) for item in row[5].split())

    count = last - first + 1 if first else 1
    for frame in range(count):
        try:
            svg = template.substitute({k: _at(v, frame / count) for k, v in parameters.items()})
        except (KeyError, ValueError) as error:
            raise SourceError(place, f"{path.name} needs a value for {error}") from None
        yield Picture(place, first and first + frame, row[3] + str(frame) * (count > 1), svg)


def _at(value, fraction):
    """A value such as 0..360 advances from frame to frame, and stops one step short of its end."""
    if span := re.fullmatch(r"(-?\d+)\.\.(-?\d+)", value):
        return f"{int(span[1]) + (int(span[2]) - int(span[1])) * fraction:g}"
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", type=Path)
    parser.add_argument("--package", type=Path, required=True)
    parser.add_argument("--header", type=Path, required=True)
    arguments = parser.parse_args()

    pictures = load_pictures(arguments.root)
    ids = enum_definition("ImageId", {picture.name: picture.id for picture in pictures})
    cache = arguments.package.with_name("rendered")
    write_if_changed(arguments.package, build_package(pictures, cache))
    write_if_changed(arguments.header, generated_header("resources/images/", ids))


if __name__ == "__main__":
    run_tool(main)
