"""Renders an SVG drawing on black, as a BMP or JPEG file for the POST screen."""

import argparse
import io
import subprocess
import sys
from pathlib import Path

from PIL import Image, ImageOps


def render(source, height):
    size = ["--height", str(height)] if height else []
    result = subprocess.run(
        ["rsvg-convert", "--background-color=black", *size, source], capture_output=True
    )
    if result.returncode:
        sys.exit(f"{source}: {result.stderr.decode().strip()}")
    return Image.open(io.BytesIO(result.stdout)).convert("RGB")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--height", type=int)
    parser.add_argument("--margin", type=int, default=0)
    options = parser.parse_args()

    picture = ImageOps.expand(render(options.source, options.height), options.margin)
    options.output.parent.mkdir(parents=True, exist_ok=True)
    if options.output.suffix == ".jpg":
        picture.save(options.output, quality=95, subsampling="4:4:4")
    else:
        picture.quantize(256, dither=Image.Dither.NONE).save(options.output)


if __name__ == "__main__":
    main()
