"""The scripted tour that ./run takes when there is no display.

It enters setup, changes Fast Boot, reviews and saves the change, and finds it again after the
reset. Then it visits the board's pages and the utilities: the tool pages, the graphics slot, the
memory's live timings, the easy-mode dashboard with its dialogs, the fan curves, a screen capture,
the tuning wizard, and the first page of the RAID wizard. It leaves every page without a change,
but for a profile of the current settings and a capture on the USB stick.
"""

from .machine import differs

FOCUS_FILL = (0x11, 0x50, 0x5A)
ACCENT = (0x22, 0xC3, 0xB6)
TABS_AFTER_MAIN = ["tweaker", "advanced", "monitor", "boot"]
PROFILE_NAME = "tour"
# The board's pages and utilities that the tour shows. Each is a step that waits until its page or
# dialog has appeared.
BOARD_SIGHTS = {
    "tool",
    "flash-question",
    "erase-question",
    "profile-saved",
    "profile-loaded",
    "memory-modules",
    "graphics-slot",
    "memory-timings",
    "dashboard",
    "date-time",
    "boot-menu",
    "fans",
    "fan-curve-drag",
    "capture-saved",
    "tuning-wizard",
    "raid-wizard",
}

# Parts of the screen at 1024x768, clear of the clock and the hardware monitor. Pages are laid out
# for that screen and stretched to the height of another.
WHOLE = (0, 0, 1024, 768)
TAB_STRIP = (16, 104, 796, 136)
PAGE = (16, 146, 796, 630)
ROW_STARTS = (24, 146, 28, 630)
# The middle of every dialog, clear of the dashboard's moving parts.
DIALOG = (260, 250, 764, 520)
FILE_CARD = (320, 72, 1000, 200)
# The boot priority card of the dashboard, which stands still while the fans turn.
DASHBOARD_AT_REST = (720, 384, 1008, 712)
FAN_CHART = (300, 179, 980, 544)
WIZARD_PANEL = (296, 116, 1000, 708)
# Under the wizard's second tab, which is marked while it is shown.
RAID_TAB_MARK = (192, 100, 312, 112)

# Places at 1024x768.
CLOCK = (930, 30)
ADVANCED_TAB = (337, 120)
RAID_WIZARD_ROW = (200, 290)
MANUAL_CURVE = (906, 614)
CURVE_POINT = (639, 367)
CURVE_POINT_RAISED = (639, 300)
UNDO = (773, 677)
WIZARD_NEXT = (910, 665)
WIZARD_CANCEL = (766, 665)
# Where the pointer covers nothing that is compared.
RESTING_PLACE = (713, 370)

TWEAKER_ROWS_TO_TIMINGS = 5


def area(picture, box):
    left, top, right, bottom = box
    return left, top * picture.height // 768, right, bottom * picture.height // 768


def place(picture, point):
    x, y = point
    return x, y * picture.height // 768


def press(machine, key, changes):
    """Waits for the key's effect, since setup drops keys that queue up, and gives the picture."""
    before = machine.screen()
    machine.press(key)
    machine.wait_for_change(before, area(before, changes))
    return machine.settled_screen(area(before, PAGE))


def sight(machine, key_or_place, changes, rests):
    """Presses a key or clicks a place, waits for the effect, and gives the picture at rest."""
    before = machine.screen()
    if isinstance(key_or_place, tuple):
        machine.click(*place(before, key_or_place))
    else:
        machine.press(key_or_place)
    machine.wait_for_change(before, area(before, changes))
    # Turning fans and the clock never rest.
    return machine.settled_screen(area(before, rests), still_seconds=1)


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


def answer(machine, key, page):
    """Answers a question on the page, and gives the picture of the message that follows."""
    before = machine.screen()
    box = area(before, DIALOG)
    machine.press(key)
    machine.wait_for_screen(
        lambda now: differs(before, now, box) and differs(page, now, box), "a message"
    )
    return machine.settled_screen(box, still_seconds=1)


def type_text(machine, text):
    for key in machine.keys_for(text):
        press(machine, key, WHOLE)


def tour_tool_pages(machine, keep):
    """From the Tool tab's first row, through each utility and back."""
    keep("flash-method", press(machine, "ret", WHOLE))
    press(machine, "ret", WHOLE)
    press(machine, "ret", WHOLE)
    listing = press(machine, "ret", WHOLE)
    keep("flash", listing)
    press(machine, "ret", WHOLE)
    keep("flash-question", answer(machine, "ret", listing))
    press(machine, "esc", WHOLE)
    press(machine, "esc", WHOLE)
    press(machine, "ret", WHOLE)

    press(machine, "down", PAGE)
    keep("erase", press(machine, "ret", WHOLE))
    keep("erase-question", press(machine, "ret", WHOLE))
    press(machine, "esc", WHOLE)
    press(machine, "esc", WHOLE)
    press(machine, "ret", WHOLE)

    press(machine, "down", PAGE)
    profile_page = press(machine, "ret", WHOLE)
    keep("profile", profile_page)
    keep("profile-name", press(machine, "f2", WHOLE))
    type_text(machine, PROFILE_NAME)
    keep("profile-saved", answer(machine, "ret", profile_page))
    profile = f"{PROFILE_NAME}.CMO".upper()
    machine.wait_until(lambda: profile in map(str.upper, machine.state.usb.names()), profile)
    listed = press(machine, "ret", WHOLE)
    keep("profile-load", press(machine, "ret", WHOLE))
    keep("profile-loaded", answer(machine, "ret", listed))
    press(machine, "ret", WHOLE)
    press(machine, "esc", WHOLE)
    press(machine, "ret", WHOLE)


def tour_advanced_pages(machine, keep):
    """From the Boot tab: the Tool tab and its utilities, the graphics slot and the timings."""
    keep("tool", next_tab(machine))
    tour_tool_pages(machine, keep)
    press(machine, "down", PAGE)
    keep("memory-modules", press(machine, "ret", PAGE))
    press(machine, "esc", PAGE)
    press(machine, "down", PAGE)
    keep("graphics-slot", press(machine, "ret", PAGE))
    press(machine, "esc", PAGE)

    for _ in TABS_AFTER_MAIN:
        press(machine, "left", TAB_STRIP)
    page_at_rest(machine)
    for _ in range(TWEAKER_ROWS_TO_TIMINGS):
        press(machine, "down", PAGE)
    keep("memory-timings", press(machine, "ret", PAGE))
    press(machine, "esc", PAGE)


def drag(machine, start, end):
    """Drags with the left button, and gives the picture before the button is let go."""
    picture = machine.screen()
    (x, y), (to_x, to_y) = place(picture, start), place(picture, end)
    machine.move(x, y)
    machine.button(True)
    steps = 8
    for step in range(1, steps + 1):
        machine.move(x + (to_x - x) * step // steps, y + (to_y - y) * step // steps)
    machine.wait_for_change(picture, area(picture, FAN_CHART))
    held = machine.settled_screen(area(picture, FAN_CHART))
    machine.button(False)
    return held


def tour_easy_mode(machine, keep):
    """The dashboard, its dialogs and the fan page, a capture, and the tuning wizard."""
    machine.move(*place(machine.screen(), RESTING_PLACE))
    keep("dashboard", sight(machine, "f7", WHOLE, DASHBOARD_AT_REST))
    keep("date-time", sight(machine, CLOCK, DIALOG, DIALOG))
    sight(machine, "esc", DIALOG, DASHBOARD_AT_REST)
    keep("boot-menu", sight(machine, "f8", DIALOG, DIALOG))
    sight(machine, "esc", DIALOG, DASHBOARD_AT_REST)

    keep("fans", sight(machine, "f6", FAN_CHART, FAN_CHART))
    keep("fan-manual", sight(machine, MANUAL_CURVE, FAN_CHART, FAN_CHART))
    keep("fan-curve-drag", drag(machine, CURVE_POINT, CURVE_POINT_RAISED))
    sight(machine, UNDO, FAN_CHART, FAN_CHART)
    sight(machine, "esc", WHOLE, DASHBOARD_AT_REST)
    machine.move(*place(machine.screen(), RESTING_PLACE))

    keep("capture", sight(machine, "f12", DIALOG, DIALOG))
    names = set(machine.state.usb.names())
    machine.press("ret")
    machine.wait_until(lambda: set(machine.state.usb.names()) - names, "a capture on the stick")
    keep("capture-saved", machine.settled_screen(area(machine.screen(), DIALOG), still_seconds=1))
    sight(machine, "ret", DIALOG, DASHBOARD_AT_REST)

    keep("tuning-wizard", sight(machine, "f11", WHOLE, WIZARD_PANEL))
    keep("tuning-scenario", sight(machine, WIZARD_NEXT, WIZARD_PANEL, WIZARD_PANEL))
    sight(machine, WIZARD_CANCEL, WHOLE, DASHBOARD_AT_REST)


def tour_raid_wizard(machine, keep):
    """The storage page's action restarts into the RAID wizard, whose Cancel changes nothing."""
    press(machine, "f7", WHOLE)
    machine.click(*place(machine.screen(), ADVANCED_TAB))
    page_at_rest(machine)
    press(machine, "down", PAGE)
    press(machine, "down", PAGE)
    machine.press("ret")
    sata_page = page_at_rest(machine)
    machine.click(*place(sata_page, RAID_WIZARD_ROW))
    machine.wait_for("stage wait-begins")
    machine.wait_for("stage setup-entry")
    machine.wait_for_screen(
        lambda now: ACCENT in now.crop(area(now, RAID_TAB_MARK)).getdata(), "the RAID tab"
    )
    keep("raid-wizard", machine.settled_screen(area(machine.screen(), WIZARD_PANEL)))
    sight(machine, WIZARD_CANCEL, WHOLE, PAGE)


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

    tour_advanced_pages(machine, keep)
    tour_easy_mode(machine, keep)
    tour_raid_wizard(machine, keep)
