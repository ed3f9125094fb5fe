"""The 2D kit and the libraries under it, on real firmware."""

import subprocess
import zlib

from PIL import Image, ImageChops

from kesto_machine import ROOT

SAMPLER_SIZE = (640, 480)

# The two C libraries round sines differently, which can move an edge by a hair.
TOLERANCE = 2

# In full-screen Blts, about three times what each costs.
BUDGETS = {"fill": 2, "copy": 4, "blend": 18, "fade": 22, "thousand-glyphs": 4, "glowing-box": 0.2}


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


def test_common_drawing_keeps_to_the_fast_paths(power_on, costs):
    power_on("graphics_kit").wait_for("debug graphics shown")
    assert not {name: cost for name, cost in costs().items() if cost > BUDGETS.get(name, cost)}
