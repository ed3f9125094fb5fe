"""The GUI toolkit on real firmware, worked with real keys and the tablet."""

from kesto_machine.machine import differs

ANSI_RED = (0xFF, 0x00, 0x37)
HELP_BOX = (30, 630, 994, 740)
LIST_BOX = (30, 110, 770, 610)
RESTING_PLACE = (900, 60)

FOCUS_FILL = (35, 120, 138)
# Where the first row's fill lies once the list has scrolled back to its top.
TOP_ROW_FILL = (117, 146)


def filled(picture, y):
    return all(
        abs(a - b) <= 12 for a, b in zip(picture.getpixel((LIST_BOX[0] + 270, y)), FOCUS_FILL)
    )


def at_top(picture):
    top, bottom = TOP_ROW_FILL
    return filled(picture, top) and filled(picture, bottom) and not filled(picture, top - 1)


def row_middle(row):
    return 400, 110 + 40 * row + 18


def move(machine, x, y):
    machine.move(x, y)
    machine.wait_for(f"debug pointer {x} {y} 0$")


def copies(machine):
    machine.press("f1")
    return int(machine.wait_for(r"debug copies (\d+)")[1])


def test_the_scene_follows_keys_and_tablet_and_leaves_no_traces(power_on, keep_picture):
    machine = power_on("gui_scene")
    machine.wait_for("debug font EFI_SUCCESS")
    machine.wait_for("debug built")
    move(machine, *RESTING_PLACE)
    machine.press("down")
    machine.wait_for("debug focus 1$")
    machine.press("shift+a")
    machine.wait_for("debug typed")
    machine.wheel("down")
    machine.wait_for("debug focus 2$")
    first = machine.settled_screen()
    keep_picture("gui_scene", first)
    assert ANSI_RED in first.crop(HELP_BOX).getdata()

    # Nothing is copied while nothing happens.
    before = copies(machine)
    machine.settled_screen(still_seconds=1)
    assert copies(machine) == before

    machine.press("enter")
    machine.wait_for("debug dialog")
    machine.wait_for_change(first)
    keep_picture("gui_scene_dialog", machine.settled_screen())
    machine.press("esc")
    machine.wait_for("debug focus 2$")
    for place in (*map(row_middle, range(8)), (880, 220), (880, 470), RESTING_PLACE):
        move(machine, *place)
    machine.wait_for_screen(lambda now: not differs(first, now), "the first picture to return")

    machine.click(*row_middle(5))
    machine.wait_for("debug focus 5$")
    machine.wait_for("debug dialog")
    machine.press("esc")
    machine.wait_for("debug focus 5$")
    move(machine, *RESTING_PLACE)
    machine.press("end")
    machine.wait_for("debug focus 59$")
    machine.wait_for_change(first, LIST_BOX)
    keep_picture("gui_scene_scrolled", machine.settled_screen())

    # The rows scroll under a pointer at rest, and the one that ends under it is the hovered one:
    # a nudge of the pointer changes nothing to the left of it.
    x, y = row_middle(3)
    move(machine, x, y)
    machine.press("home")
    machine.wait_for("debug focus 0$")
    # The scroll has ended when the chosen first row fills its place at the list's top; a busy
    # host draws its frames far apart, so a still list is no sign of it.
    machine.wait_for_screen(at_top, "the list at its top")
    scrolled_back = machine.settled_screen(LIST_BOX)
    move(machine, x + 1, y)
    nudged = machine.settled_screen(LIST_BOX)
    assert not differs(scrolled_back, nudged, (LIST_BOX[0], LIST_BOX[1], x - 40, LIST_BOX[3]))
