"""Setup on a machine with little memory, on real firmware.

The board gives the driver no more pool, from the end of the POST wait on, than the test allows;
the edges are found from the pool that the driver takes on this build, so that they hold as the
driver grows.
"""

import re

from kesto_machine.hardware import TALL_SCREEN
from kesto_machine.tour import DIALOG, enter_setup, sight
from kesto_machine.variables import STORED, write_variable

BOARD = "A4D19C63-72E8-4B50-B3A9-06F5C81D7E24"

# The picture of the 1024x768 screen, four bytes a pixel.
SCREEN_BYTES = 1024 * 768 * 4
POOL_LINE = r"debug pool (\d+) held, (\d+) above the limit's start, (\d+) at most, (\d+) refused"


def pool_limit(limit):
    return ["-fw_cfg", f"name=opt/kesto/pool-limit,string={limit:x}"]


def pool_after(machine, stage):
    """What the driver held, and the most it had held, as the stage was reached."""
    machine.wait_for(f"stage {stage}")
    found = machine.wait_for(POOL_LINE)
    return int(found.group(1)), int(found.group(3))


def has_text_box(picture):
    """Whether the text console shows a pop-up: white on blue, in the middle. Its text may cross the
    middle, so most of a patch there must be blue."""
    rgb = picture.convert("RGB")
    middle_x, middle_y = picture.width // 2, picture.height // 2
    patch = [(middle_x + dx, middle_y + dy) for dx in range(-24, 25, 4) for dy in range(-24, 25, 4)]
    blue = [point for point in patch if is_box_blue(*rgb.getpixel(point))]
    return len(blue) > len(patch) // 2


def is_box_blue(red, green, blue):
    return blue > 128 and red < 64 and green < 64


def told_and_booted(machine, keep_picture, name):
    """Delete at POST: the message comes before setup is left, and Enter lets the boot go on."""
    machine.wait_for("stage wait-begins")
    machine.press("delete")
    machine.wait_for_screen(has_text_box, "the message box")
    keep_picture(name, machine.settled_screen())
    assert "setup-left" not in machine.log
    machine.press("ret")
    machine.wait_for("stage setup-left")
    machine.wait_for("stage before-boot")


def test_without_memory_for_the_screen_delete_says_so_and_boots(power_on, keep_picture):
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit(SCREEN_BYTES - 1))
    told_and_booted(machine, keep_picture, "low_memory_message")


def test_pages_that_cannot_be_drawn_end_setup_with_a_message_and_boot(
    power_on, state, keep_picture
):
    # The message speaks the language that the user chose.
    write_variable(state.variables, "ChosenLanguage", b"de-DE\0", BOARD, STORED)
    # Counted, not limited: what setup takes at most, on this build, beyond what POST held.
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit(0))
    enter_setup(machine)
    sight(machine, "esc", DIALOG, DIALOG)
    machine.press("ret")
    _, peak = pool_after(machine, "after-discard")
    before = int(re.search(f"stage wait-ends\n{POOL_LINE}", machine.log).group(1))
    setup_needs = peak - before
    assert setup_needs > 2 * SCREEN_BYTES

    # Room for the screen's picture and for half of what the pages need.
    limit = SCREEN_BYTES + (setup_needs - SCREEN_BYTES) // 2
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit(limit))
    told_and_booted(machine, keep_picture, "low_memory_pages")
