"""Measures the real driver on real firmware in QEMU, and prints one "name value" line a figure.

Times are in full-screen Blts (B) measured in the same run, so that a figure means the same on a
fast host and a slow one. Each figure is the median of its samples. The same lines go to
build/bench.txt. This is a benchmark, not a test: it judges nothing.
"""

import argparse
import lzma
import re
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from kesto_build import volume
from kesto_machine import FIRMWARE, ROOT, MachineError
from kesto_machine.hardware import Hardware, kvm_usable
from kesto_machine.machine import Machine
from kesto_machine.state import State
from kesto_machine.tour import page_at_rest
from kesto_machine.variables import write_variable

REPORT = ROOT / "build" / "bench.txt"
MIB = 1024 * 1024

# What the driver's part of a flash chip holds: the image, its setup data, fonts and pictures.
FLASH_FILES = {
    "KestoSetup",
    "SetupImages",
    "RegularFont",
    "BoldFont",
    "CondensedFont",
    "ConsoleFont",
    "Logo",
    "SmallLogo",
    "LargeScreenHint",
}


def build():
    for arguments in (
        ["--preset", "default", "--log-level=ERROR"],
        ["--build", "build", "--target", "firmware", "test_images", "--", "--quiet"],
    ):
        if subprocess.run(["cmake", *arguments], cwd=ROOT).returncode:
            raise MachineError("the build failed")


def power_on(folder, driver, run=0):
    state = State(Path(folder) / f"{driver}-{run}")
    state.prepare()
    return Machine(state, Hardware(drivers=[FIRMWARE / "tests" / f"{driver}.efi"]))


def power_on_product(folder, run):
    """The product alone, with the board timing the screen's answer to each key."""
    state = State(Path(folder) / f"product-{run}")
    state.prepare()
    extra = ["-fw_cfg", "name=opt/kesto/bench,string=1"]
    return Machine(state, Hardware(extra_arguments=extra))


BURST = r"^debug burst \w+ \w+ from (\d+) to (\d+) blts (\d+) blt (\d+)$"


class Burst:
    """Blts that the board saw after a key, with times in full-screen Blts from the key."""

    def __init__(self, match):
        start, end, self.count, blt = (int(match[group]) for group in range(1, 5))
        self.start, self.end, self.ticks_per_blt = start / blt, end / blt, blt

    @property
    def frame(self):
        return (self.end - self.start) / (self.count - 1) if self.count > 1 else None


def first_burst(machine, key):
    machine.skip_log()
    machine.press(key)
    return Burst(machine.wait_for(BURST))


def setup_entry(machine, ticks_per_millisecond):
    """Delete to the first page at rest: the end of the last burst that began before then."""
    machine.skip_log()
    since = len(machine.log)
    pressed = time.monotonic()
    machine.press("delete")
    machine.wait_for("stage setup-entry")
    page_at_rest(machine)
    at_rest = (time.monotonic() - pressed) * 1000 * ticks_per_millisecond
    time.sleep(0.5)  # for the last burst to be logged
    bursts = [Burst(match) for match in re.finditer(BURST, machine.log[since:], re.M)]
    return max(b.end for b in bursts if b.start * b.ticks_per_blt <= at_rest)


def setup_answers(folder, runs):
    """Delete at POST, moves of the focus, and tabs seen for the first time, in the product."""
    found = {}

    def add(name, value):
        if value is not None:
            found.setdefault(name, []).append(value)

    for run in range(runs):
        with power_on_product(folder, run) as machine:
            ready = machine.wait_for(r"debug response probe ready, ticks a millisecond (\d+)")
            machine.wait_for("stage wait-begins")
            add("setup_entry_blts", setup_entry(machine, int(ready[1])))
            for _ in range(4):
                add("focus_move_blts", first_burst(machine, "down").end)
            for _ in range(5):
                burst = first_burst(machine, "right")
                add("tab_switch_blts", burst.start)
                add("animation_frame_blts", burst.frame)
                page_at_rest(machine)
    return found


SETUP_VARIABLES = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def seconds_to(folder, name, wanted, hardware, variables=()):
    """From power-on to a line of the log, on a new machine."""
    state = State(Path(folder) / name)
    state.forget()
    state.prepare()
    for variable, data, vendor in variables:
        write_variable(state.variables, variable, data, vendor)
    started = time.monotonic()
    with Machine(state, hardware) as machine:
        machine.wait_for(wanted)
        return time.monotonic() - started


def boot_overhead(folder, runs):
    """The driver's entry and boot flow with a time-out of 0, over the platform's own start-up:
    the same machine without the driver, until its boot manager finds no setup to run."""

    def without_driver(files):
        files[:] = [file for file in files if file.name != "KestoSetup"]

    no_wait = [("Timeout", struct.pack("<H", 0), SETUP_VARIABLES)]
    found = []
    for _ in range(runs):
        alone = seconds_to(
            folder, "alone", "board: no setup driver", Hardware(edit_volume=without_driver)
        )
        ours = seconds_to(folder, "ours", "stage before-boot", Hardware(), no_wait)
        found.append((ours - alone) / alone)
    return {"boot_overhead_ratio": found}


def logged_ticks(machine):
    """The costs that a measuring driver has logged, in full-screen Blts, by name."""
    pairs = dict(
        (name, int(count))
        for name, count in (
            line.split()[2:4]
            for line in machine.log.splitlines()
            if line.startswith("debug ticks ")
        )
    )
    return {name: count / pairs["blt"] for name, count in pairs.items() if name != "blt"}


def scene_focus_moves(folder, samples):
    """The toolkit alone: a test driver times a move of the focus and one full-screen copy."""
    with power_on(folder, "gui_scene") as machine:
        machine.wait_for("debug built .*")
        found = []
        for _ in range(samples):
            machine.press("f2")
            line = machine.wait_for(r"debug copy (\d+) us, focus move (\d+) us")
            found.append(int(line[2]) / int(line[1]))
        return {"scene_focus_move_blts": found}


def widget_costs(folder, runs):
    found = {}
    for run in range(runs):
        with power_on(folder, "widget_costs", run) as machine:
            machine.wait_for("debug measured")
            ticks = logged_ticks(machine)
        samples = {
            "scene_page_slide_frame_blts": ticks["page-switch-frame"],
            "scroll_frame_blts": ticks["scroll-frame"],
            # 1 when building a list costs the same for each row, however long the list.
            "list_build_growth": (ticks["build-400"] / 400) / (ticks["build-50"] / 50),
        }
        for name, value in samples.items():
            found.setdefault(name, []).append(value)
    return found


def drawing_costs(folder, runs):
    found = {}
    for run in range(runs):
        with power_on(folder, "graphics_kit", run) as machine:
            machine.wait_for("debug graphics shown")
            for name, value in logged_ticks(machine).items():
                found.setdefault(f"draw_{name.replace('-', '_')}_blts", []).append(value)
    return found


def flash_size():
    """The driver's files as one LZMA stream, as a board would pack them into its flash."""
    files = volume.read_list(FIRMWARE / "volume.txt")
    packed = lzma.compress(
        b"".join(file.pack() for file in files if file.name in FLASH_FILES),
        format=lzma.FORMAT_ALONE,
        preset=9 | lzma.PRESET_EXTREME,
    )
    return {"flash_mib": [len(packed) / MIB]}


def main():
    parser = argparse.ArgumentParser("tools/bench", description=__doc__)
    parser.add_argument("--runs", type=int, default=3, help="boots for each figure (default: 3)")
    parser.add_argument("--no-build", action="store_true", help="use what is already built")
    options = parser.parse_args()
    if kvm_usable():
        print("tools/bench: KVM is in use; the figures are meant for an emulated processor")
    try:
        if not options.no_build:
            build()
        figures = flash_size()
        with tempfile.TemporaryDirectory() as folder:
            figures |= boot_overhead(folder, options.runs)
            figures |= setup_answers(folder, options.runs)
            figures |= scene_focus_moves(folder, samples=5 * options.runs)
            figures |= widget_costs(folder, options.runs)
            figures |= drawing_costs(folder, options.runs)
    except MachineError as error:
        sys.exit(f"tools/bench: {error}")
    lines = [f"{name} {statistics.median(values):.3g}" for name, values in figures.items()]
    REPORT.parent.mkdir(exist_ok=True)
    REPORT.write_text("".join(f"{line}\n" for line in lines))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
