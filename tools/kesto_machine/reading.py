"""The words on the screen, read with Debian's tesseract, for checks of what a page says."""

import io
import os
import subprocess

from PIL import ImageOps

# Glyphs of setup's size are read more surely when they are larger.
SCALE = 3
# The reader's worker threads wait for each other by spinning: on a host whose processors are all
# taken, one small picture then takes many minutes instead of a second. One thread reads it at once.
ONE_THREAD = {**os.environ, "OMP_THREAD_LIMIT": "1"}


def screen_lines(picture, box):
    """The lines of text in the box, without runs of spaces; the pages draw light text on dark."""
    part = ImageOps.invert(picture.crop(box).convert("L"))
    part = part.resize((part.width * SCALE, part.height * SCALE))
    with io.BytesIO() as png:
        part.save(png, "PNG")
        command = ["tesseract", "stdin", "stdout", "--psm", "6"]
        text = subprocess.run(
            command, input=png.getvalue(), capture_output=True, check=True, env=ONE_THREAD
        )
    lines = (" ".join(line.split()) for line in text.stdout.decode().splitlines())
    return [line for line in lines if line]
