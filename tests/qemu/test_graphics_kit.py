"""The 2D kit and the libraries under it, on real firmware."""

import subprocess
import zlib

from PIL import Image, ImageChops

from kesto_machine import ROOT

SAMPLER_SIZE = (640, 480)

# The two C libraries round sines differently, which can move an edge by a hair.
TOLERANCE = 2


def test_firmware_unpacks_and_draws_what_the_host_does(power_on, keep_picture):
    pixels = subprocess.check_output([ROOT / "build" / "tools" / "draw_sampler"])
    expected = Image.frombytes("RGB", SAMPLER_SIZE, pixels, "raw", "BGRX")
    assert len(set(expected.getdata())) > 1000

    machine = power_on("graphics_kit")
    crc = zlib.crc32(b"ab" * 40000)
    machine.wait_for(f"(?i)debug unpacked {crc:x} {crc:x}")
    machine.wait_for("debug graphics shown")
    shown = machine.screen().convert("RGB").crop((0, 0, *SAMPLER_SIZE))
    keep_picture("graphics_kit", shown)
    assert max(high for _, high in ImageChops.difference(shown, expected).getextrema()) <= TOLERANCE
