import io
import struct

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
