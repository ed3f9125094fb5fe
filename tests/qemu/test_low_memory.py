"""Setup on a machine with little memory, on real firmware.

The board gives the driver no more pool, from the end of the POST wait on, than the test allows;
the edges are found from the pool that the driver takes on this build, so that they hold as the
driver grows.
"""

import re

from kesto_machine.hardware import TALL_SCREEN
from kesto_machine.machine import differs
from kesto_machine.reading import screen_lines
from kesto_machine.tour import (
    DIALOG,
    FOCUS_FILL,
    PAGE,
    ROW_STARTS,
    TAB_STRIP,
    area,
    closed,
    enter_setup,
    next_tab,
    opened,
    sight,
)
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


def stop_lines(picture):
    """The first lines of the text console, where a stop for want of memory writes."""
    return screen_lines(picture, (0, 0, picture.width, picture.height // 6))


def is_text_console(picture):
    """Setup's pages are gone and some text stands at the top left."""
    rgb = picture.convert("RGB")
    page = rgb.crop((0, picture.height // 6, picture.width, picture.height)).getcolors(1 << 16)
    top = rgb.crop((0, 0, picture.width // 2, picture.height // 12)).getcolors(1 << 16)
    return page is not None and len(page) == 1 and top is not None and len(top) > 1


def is_message(picture):
    return has_text_box(picture) or is_text_console(picture)


def next_tab_or_message(machine):
    """Right, and the next tab's page at rest, or a message in its place. Says which."""
    before = machine.screen()
    machine.press("right")
    strip = area(before, TAB_STRIP)
    picture = machine.wait_for_screen(
        lambda now: is_message(now)
        or (
            differs(before, now, strip) and FOCUS_FILL in now.crop(area(now, ROW_STARTS)).getdata()
        ),
        "the next page or a message",
    )
    if is_message(picture):
        return True
    machine.settled_screen(area(picture, PAGE))
    return False


def setup_takes(power_on, walk):
    """What setup takes at most, beyond what POST held, on the way from Delete through `walk` to
    the quit question and Enter."""
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit(0))
    enter_setup(machine)
    walk(machine)
    sight(machine, "esc", DIALOG, DIALOG)
    machine.press("ret")
    _, peak = pool_after(machine, "after-discard")
    before = int(re.search(f"stage wait-ends\n{POOL_LINE}", machine.log).group(1))
    return peak - before


def open_review(machine):
    # Main's System Time changes every second: the review is known by the page it dims, and the
    # page after it by its rows' edges.
    opened(machine, "f10", DIALOG)
    closed(machine, "esc", ROW_STARTS)


def two_tabs_on(machine):
    next_tab(machine)
    next_tab(machine)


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


def test_a_question_that_cannot_be_drawn_ends_setup_with_a_message_and_boots(
    power_on, keep_picture
):
    page = setup_takes(power_on, lambda machine: None)
    review = setup_takes(power_on, open_review)
    assert review > page

    # Room for the first page and the quit question, not for the review of F10.
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit((page + review) // 2))
    enter_setup(machine)
    machine.press("f10")
    machine.wait_for_screen(has_text_box, "the message box")
    keep_picture("low_memory_question", machine.settled_screen())
    machine.press("ret")
    machine.wait_for("stage setup-left")
    machine.wait_for("stage before-boot")
    assert "before-save" not in machine.log


def test_pages_that_cannot_be_built_end_in_a_message_and_a_way_on(power_on, keep_picture):
    page = setup_takes(power_on, lambda machine: None)
    tabs = setup_takes(power_on, two_tabs_on)
    assert tabs > page

    # Room for the first page, not for the next two. Whether a picture or the pages' own records
    # find no memory first depends on the edge; on this build, at a quarter of the way, the records
    # do: setup stops, and a key restarts the machine. A picture's road is the message box.
    limit = page + (tabs - page) // 4
    machine = power_on(screen=TALL_SCREEN, extra_arguments=pool_limit(limit))
    enter_setup(machine)
    if not next_tab_or_message(machine):
        next_tab_or_message(machine)
    machine.wait_for_screen(is_message, "a message")
    # The stop writes its words a letter at a time.
    picture = machine.settled_screen()
    keep_picture("low_memory_page", picture)
    if has_text_box(picture):
        machine.press("ret")
        machine.wait_for("stage setup-left")
        machine.wait_for("stage before-boot")
    else:
        assert stop_lines(picture) == [
            "Kesto Setup has stopped: there is not enough memory left.",
            "Press any key to restart the computer.",
        ]
        machine.press("ret")
        machine.wait_for("stage wait-begins")
    assert "before-save" not in machine.log
