import io
import struct
import zlib

import pytest
from kesto_build import images
from kesto_build.sources import SourceError
from PIL import Image

FILES = {
    "dot.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="3" height="2">'
    '<rect width="3" height="2" fill="rgb($red,0,0)"/></svg>',
    "broken.svg": "<svg",
}


def build(root):
    package = images.build_package(images.load_pictures(root), root / "cache")
    (count,) = struct.unpack_from("<I", package, 4)
    index = struct.iter_unpack("<III", package[8 : 8 + 12 * count])
    return {id: Image.open(io.BytesIO(package[at : at + size])) for id, at, size in index}


def test_rows_become_pictures_and_an_edit_gets_past_the_cache(source_tree):
    table = (
        "# Comment\n- Free dot.svg red=9\n0x10-0x11 Frame dot.svg red=0..200\n3000 A dot.svg red=1"
    )
    root = source_tree(FILES | {"images.txt": table})
    pictures = build(root)
    reds = {number: picture.getpixel((2, 1))[0] for number, picture in pictures.items()}
    assert reds == {3001: 9, 16: 0, 17: 100, 3000: 1}
    assert [picture.name for picture in images.load_pictures(root)][1:3] == ["Frame0", "Frame1"]

    source_tree({"dot.svg": FILES["dot.svg"].replace('width="3"', 'width="4"')})
    assert build(root)[16].size == (4, 2)


@pytest.mark.parametrize(
    "row, message",
    [
        ("5 B dot.svg red=0", "5 is already used"),
        ("6 A dot.svg red=0", "A is already used"),
        ("6 B dot.svg", "needs a value for 'red'"),
        ("6 B gone.svg", "no file"),
        ("6 B broken.svg", "XML"),
        ("0 B dot.svg", "a row is"),
        ("70000 B dot.svg", "16-bit"),
    ],
)
def test_a_wrong_row_is_reported_at_its_line(source_tree, row, message):
    with pytest.raises(SourceError, match=f"images.txt:2: .*{message}"):
        build(source_tree(FILES | {"images.txt": f"5 A dot.svg red=0\n{row}"}))


def test_pictures_are_packed_without_row_filters_and_keep_every_pixel(source_tree):
    svg = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="37" height="23">'
        '<defs><linearGradient id="g" x2="1" y2="1"><stop stop-color="#1E90FF"/>'
        '<stop offset="1" stop-color="#FF4500" stop-opacity=".3"/></linearGradient></defs>'
        '<rect x=".5" y=".5" width="36" height="22" rx="6" fill="url(#g)" stroke="#2C3F4F"/>'
        '<circle cx="18" cy="11" r="7" fill="#FFF" fill-opacity=".6"/></svg>'
    )
    root = source_tree({"card.svg": svg, "images.txt": "7 Card card.svg"})
    rendered = Image.open(io.BytesIO(images.render(None, svg)))
    package = images.build_package(images.load_pictures(root), root / "cache")
    _, at, size = struct.unpack_from("<III", package, 8)
    png = package[at : at + size]
    picture = Image.open(io.BytesIO(png))
    assert picture.mode == rendered.mode and picture.tobytes() == rendered.tobytes()

    chunks = [(png[at + 4 : at + 8], at) for at in _chunk_offsets(png)]
    idat = b"".join(
        png[at + 8 : at + 8 + struct.unpack_from(">I", png, at)[0]]
        for kind, at in chunks
        if kind == b"IDAT"
    )
    packed = zlib.decompress(idat)
    stride = 1 + 37 * 4
    assert {packed[row * stride] for row in range(23)} == {0}


def _chunk_offsets(png):
    at = 8
    while at < len(png):
        yield at
        at += 12 + struct.unpack_from(">I", png, at)[0]
