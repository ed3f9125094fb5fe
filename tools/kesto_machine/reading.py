"""The words on the screen, read with Debian's tesseract, for checks of what a page says."""

import io
import subprocess

from PIL import ImageOps

# Glyphs of setup's size are read more surely when they are larger.
SCALE = 3


def screen_lines(picture, box):
    """The lines of text in the box, without runs of spaces; the pages draw light text on dark."""
    part = ImageOps.invert(picture.crop(box).convert("L"))
    part = part.resize((part.width * SCALE, part.height * SCALE))
    with io.BytesIO() as png:
        part.save(png, "PNG")
        command = ["tesseract", "stdin", "stdout", "--psm", "6"]
        text = subprocess.run(command, input=png.getvalue(), capture_output=True, check=True)
    lines = (" ".join(line.split()) for line in text.stdout.decode().splitlines())
    return [line for line in lines if line]
