"""Measures the real driver on real firmware in QEMU, and prints one "name value" line a figure.

Times are in full-screen Blts (B) measured in the same run. The machines count instructions for
time, so that a figure reads the same on a quiet host and a busy one. Each figure is the median
of its samples. The same lines go to build/bench.txt. A figure above its bound, the "at most"
column of the README's table, makes the run fail and is named.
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
from kesto_machine.hardware import Hardware
from kesto_machine.machine import Machine
from kesto_machine.state import State
from kesto_machine.__main__ import sample_files
from kesto_machine.tour import PAGE, ROW_STARTS, TAB_STRIP, area, page_at_rest, take_tour
from kesto_machine.variables import write_variable

REPORT = ROOT / "build" / "bench.txt"
# The most that each figure may reach, and the row of README.md's "Measured" table that shows it.
BOUNDS = {
    "focus_move_blts": (1.8, "Down key to pixels on screen"),
    "value_change_blts": (5.5, "a value committed on a 60-row page"),
    "tab_switch_blts": (11, "first frame of a tab not shown before"),
    "animation_frame_blts": (4, "one frame of the page slide"),
    "setup_entry_blts": (350, "Delete to a usable setup, platform form sets loaded"),
    "boot_overhead_ratio": (
        0.10,
        "driver entry and boot flow at time-out 0, over the platform's start-up",
    ),
    "scale_ratio": (3.5, "setup entry and a page, 2,000 questions over 200"),
    "peak_pool_mib": (40, "peak pool in a tour of all pages"),
    "reentry_growth_kib": (0, "pool growth, 2nd to 50th setup entry"),
    "flash_mib": (1.7, "driver, blob, fonts and pictures, LZMA-packed"),
}
MIB = 1024 * 1024
# Each instruction takes 8 ns of the machine's time: about as fast as the emulated processor runs,
# so that the firmware's waits last about as long as they would on the host's clock.
INSTRUCTION_SHIFT = 3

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


def bench_hardware(**parts):
    """The machine of every figure: its clocks follow the instructions that it runs, and the board
    times the screen's answer to each key and counts the driver's pool."""
    extra = ["-fw_cfg", "name=opt/kesto/bench,string=1"]
    return Hardware(extra_arguments=extra, instruction_shift=INSTRUCTION_SHIFT, **parts)


def power_on(folder, driver, run=0):
    state = State(Path(folder) / f"{driver}-{run}")
    state.prepare()
    return Machine(state, bench_hardware(drivers=[FIRMWARE / "tests" / f"{driver}.efi"]))


def power_on_product(folder, run, drivers=(), variables=(), empty_disks=False, stick_files=None):
    """The product. Empty disks leave nothing to boot, so that leaving setup comes back to it."""
    state = State(Path(folder) / f"product-{run}")
    state.forget()
    if empty_disks:
        state.folder.mkdir(parents=True, exist_ok=True)
        for disk in state.disks:
            disk.create()
    state.prepare(stick_files)
    for variable, data, vendor in variables:
        write_variable(state.variables, variable, data, vendor)
    return Machine(state, bench_hardware(drivers=list(drivers)))


BURST = (
    r"^debug burst \w+ \w+ from (\d+) to (\d+) blts (\d+) blt (\d+) pool (\d+) peak (\d+)"
    r" area (\d+) (\d+) (\d+) (\d+)$"
)


class Burst:
    """Blts that the board saw after a key, with times in full-screen Blts from the key, the
    driver's pool in bytes as the burst ended, and the area of the screen that it drew."""

    def __init__(self, match):
        start, end, self.count, blt, self.pool, self.peak, *self.area = (
            int(match[group]) for group in range(1, 11)
        )
        self.start, self.end = start / blt, end / blt

    def meets(self, box):
        left, top, right, bottom = box
        return (
            self.area[0] < right
            and left < self.area[2]
            and self.area[1] < bottom
            and top < self.area[3]
        )

    @property
    def frame(self):
        return (self.end - self.start) / (self.count - 1) if self.count > 1 else None


def first_burst(machine, key):
    machine.skip_log()
    machine.press(key)
    return Burst(machine.wait_for(BURST))


def setup_entry(machine):
    """Delete to the first page at rest."""
    return answer_at_rest(machine, "delete", lambda: machine.wait_for("stage setup-entry"))


def answer_at_rest(machine, key, shown):
    """A key to the page at rest that it leads to, once shown() has told that it is on its way:
    the end of the last burst that drew where the page's rows begin, as the page's last frame
    does. The clock, the hardware monitor and the values that follow them never reach there."""
    machine.skip_log()
    since = len(machine.log)
    machine.press(key)
    shown()
    picture = page_at_rest(machine)
    time.sleep(0.5)  # for the last burst to be logged
    bursts = [Burst(match) for match in re.finditer(BURST, machine.log[since:], re.M)]
    return max(b.end for b in bursts if b.meets(area(picture, ROW_STARTS)))


def last_pool(machine):
    """The latest burst, once the screen has been still a while: its pool is what setup holds."""
    time.sleep(1.5)
    return Burst(list(re.finditer(BURST, machine.log, re.M))[-1])


def still(machine):
    """The screen once its page has stopped changing."""
    return machine.settled_screen(area(machine.screen(), PAGE), still_seconds=1.0)


def walk(machine, *keys):
    """Each key once the page has shown its answer to the one before and has been still for a
    second, since setup drops keys that come while it is busy."""
    for key in keys:
        before = machine.screen()
        machine.press(key)
        box = area(before, TAB_STRIP if key in ("left", "right") else PAGE)
        machine.wait_for_change(before, box)
        still(machine)


# From the first row of the Advanced tab to the first of the chipset's 60 root-port settings,
# below the way back.
TO_ROOT_PORTS = ["down"] * 4 + ["enter", "end", "enter", "down"]


def value_changes(machine, samples):
    """On the root-port page: a choice is opened and moved, and Enter commits it."""
    walk(machine, *TO_ROOT_PORTS)
    page_at_rest(machine)
    found = []
    for sample in range(samples):
        walk(machine, "enter", "down" if sample % 2 == 0 else "up")
        found.append(first_burst(machine, "enter").end)
        still(machine)
    walk(machine, "esc", "esc")
    return found


def setup_answers(folder, runs):
    """Delete at POST, tabs seen for the first time, moves of the focus, and commits on a page of
    60 rows, in the product."""
    found = {}

    def add(name, value):
        if value is not None:
            found.setdefault(name, []).append(value)

    for run in range(runs):
        with power_on_product(folder, run) as machine:
            machine.wait_for("debug response probe ready")
            machine.wait_for("stage wait-begins")
            add("setup_entry_blts", setup_entry(machine))
            for _ in range(5):  # Main to Tool
                burst = first_burst(machine, "right")
                add("tab_switch_blts", burst.start)
                add("animation_frame_blts", burst.frame)
                page_at_rest(machine)
            walk(machine, "left", "left", "left")
            page_at_rest(machine)
            # Between the first two rows of the Advanced tab, which show no live values and do
            # not scroll.
            for _ in range(4):
                add("focus_move_blts", first_burst(machine, "down").end)
                walk(machine, "up")
            found.setdefault("value_change_blts", []).extend(value_changes(machine, 4))
    return found


def peak_pool(folder):
    """The driver's peak pool in the tour that ./run takes, which visits the pages and the
    utilities and restarts twice: the most that any burst of the boot has reported."""
    with power_on_product(folder, "tour", stick_files=sample_files()) as machine:
        take_tour(machine, lambda name, picture: None)
        peaks = [Burst(match).peak for match in re.finditer(BURST, machine.log, re.M)]
    return {"peak_pool_mib": [max(peaks) / MIB]}


def entry_and_open(folder, questions):
    """Delete at POST to setup at rest, and Enter on the link to a driver's form set of so many
    questions to that page at rest, in full-screen Blts."""
    scale = [("QuestionScale", struct.pack("<H", questions), QUESTION_SCALE)]
    driver = [FIRMWARE / "tests" / "question_scale.efi"]
    with power_on_product(folder, f"scale-{questions}", driver, scale) as machine:
        machine.wait_for("debug response probe ready")
        machine.wait_for("stage wait-begins")
        entry = setup_entry(machine)
        walk(machine, "right", "right")
        page_at_rest(machine)
        # The link is the fourth from the end of the Advanced tab; the platform's drivers follow.
        walk(machine, "end", "up", "up", "up", "up")
        before = machine.screen()
        return entry + answer_at_rest(
            machine, "enter", lambda: machine.wait_for_change(before, area(before, PAGE))
        )


QUESTION_SCALE = "9A3E6C12-5B74-4F08-8D21-E6C0B7A4F953"


def scale(folder, runs):
    found = []
    for _ in range(runs):
        found.append(entry_and_open(folder, 2000) / entry_and_open(folder, 200))
    return {"scale_ratio": found}


def reentry_growth(folder, visits=50):
    """The driver's pool with setup at rest after its 2nd and its last entry in one boot. Setup is
    left by Discard Changes & Exit; with nothing to boot, it comes back at once."""
    held = {}
    with power_on_product(folder, "reentry", empty_disks=True) as machine:
        machine.wait_for("stage wait-begins")
        machine.press("delete")
        machine.wait_for("stage setup-entry")
        page_at_rest(machine)
        for visit in range(2, visits + 1):
            walk(machine, "left", "left")  # Main, Marklist, then Exit
            page_at_rest(machine)
            walk(machine, "down", "down", "down", "enter")  # Discard Changes & Exit, and yes
            machine.press("enter")
            machine.wait_for("stage setup-left")
            machine.wait_for(BURST)
            page_at_rest(machine)
            held[visit] = last_pool(machine).pool
    return {"reentry_growth_kib": [(held[visits] - held[2]) / 1024]}


SETUP_VARIABLES = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"


def ticks_to(folder, name, milestone, hardware, variables=()):
    """From power-on to a milestone of the board's, on a new machine, in the machine's time."""
    state = State(Path(folder) / name)
    state.forget()
    state.prepare()
    for variable, data, vendor in variables:
        write_variable(state.variables, variable, data, vendor)
    with Machine(state, hardware) as machine:
        return int(machine.wait_for(rf"^debug milestone {milestone} at (\d+)$")[1])


def boot_overhead(folder, runs):
    """The driver's entry and boot flow with a time-out of 0, over the platform's own start-up:
    the same machine without the driver, until its boot manager finds no setup to run."""

    def without_driver(files):
        files[:] = [file for file in files if file.name != "KestoSetup"]

    no_wait = [("Timeout", struct.pack("<H", 0), SETUP_VARIABLES)]
    found = []
    for _ in range(runs):
        alone = ticks_to(
            folder, "alone", "no-setup-driver", bench_hardware(edit_volume=without_driver)
        )
        ours = ticks_to(folder, "ours", "before-boot", bench_hardware(), no_wait)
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
    try:
        if not options.no_build:
            build()
        figures = flash_size()
        with tempfile.TemporaryDirectory() as folder:
            figures |= boot_overhead(folder, options.runs)
            figures |= setup_answers(folder, options.runs)
            figures |= scale(folder, options.runs)
            figures |= peak_pool(folder)
            figures |= reentry_growth(folder)
            figures |= scene_focus_moves(folder, samples=5 * options.runs)
            figures |= widget_costs(folder, options.runs)
            figures |= drawing_costs(folder, options.runs)
    except MachineError as error:
        sys.exit(f"tools/bench: {error}")
    medians = {name: statistics.median(values) for name, values in figures.items()}
    lines = [f"{name} {value:.3g}" for name, value in medians.items()]
    REPORT.parent.mkdir(exist_ok=True)
    REPORT.write_text("".join(f"{line}\n" for line in lines))
    print("\n".join(lines))
    over = over_bounds(medians)
    if over:
        sys.exit("tools/bench: over the bound: " + ", ".join(over))


def over_bounds(medians):
    """Each figure above its bound, with both; a figure that was not measured is over too."""
    return [
        f"{name} {medians[name]:.3g} > {bound:g}" if name in medians else f"{name} not measured"
        for name, (bound, _) in BOUNDS.items()
        if name not in medians or medians[name] > bound
    ]


if __name__ == "__main__":
    main()
