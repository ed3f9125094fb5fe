"""The scripted tour that ./run takes when there is no display.

It enters setup, changes Fast Boot, reviews and saves the change, and finds it again after the
reset.
"""

FOCUS_FILL = (0x11, 0x50, 0x5A)
TABS_AFTER_MAIN = ["tweaker", "advanced", "monitor", "boot"]

# Parts of the screen at 1024x768, clear of the clock and the hardware monitor.
TAB_STRIP = (16, 104, 796, 136)
PAGE = (16, 146, 796, 630)
ROW_STARTS = (24, 146, 28, 630)


def area(picture, box):
    left, top, right, bottom = box
    return left, top * picture.height // 768, right, bottom * picture.height // 768


def press(machine, key, changes):
    """Waits for the key's effect, since setup drops keys that queue up, and gives the picture."""
    before = machine.screen()
    machine.press(key)
    machine.wait_for_change(before, area(before, changes))
    return machine.settled_screen(area(before, PAGE))


def page_at_rest(machine):
    """A page has slid all the way in when its focused row reaches the left edge."""
    picture = machine.wait_for_screen(
        lambda now: FOCUS_FILL in now.crop(area(now, ROW_STARTS)).getdata(), "a focused row"
    )
    return machine.settled_screen(area(picture, PAGE))


def next_tab(machine):
    press(machine, "right", TAB_STRIP)
    return page_at_rest(machine)


def enter_setup(machine):
    """Gives the pictures of POST and of the first page."""
    machine.wait_for("stage wait-begins")
    post = machine.screen()
    machine.press("delete")
    machine.wait_for("stage setup-entry")
    return post, page_at_rest(machine)


def take_tour(machine, keep):
    """Calls keep(name, picture) for each sight."""
    post, main = enter_setup(machine)
    keep("post", post)
    keep("main", main)
    for tab in TABS_AFTER_MAIN:
        keep(tab, next_tab(machine))

    keep("choices", press(machine, "enter", PAGE))
    keep("changed", press(machine, "shift+equal", PAGE))
    keep("review", press(machine, "f10", TAB_STRIP))
    machine.press("enter")
    machine.wait_for("stage after-save")

    enter_setup(machine)
    pictures = [next_tab(machine) for _ in TABS_AFTER_MAIN]
    keep("after-reset", pictures[-1])
