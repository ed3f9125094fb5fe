"""The scripted tour that ./run takes when there is no display.

It enters setup, changes Fast Boot, reviews and saves the change, and finds it again after the
reset. Then it visits the board's pages and the utilities: the tool pages, the graphics slot, the
memory's live timings, the easy-mode dashboard with its dialogs, the fan curves, a screen capture,
the tuning wizard, and the first page of the RAID wizard. It leaves every page without a change,
but for a profile of the current settings and a capture on the USB stick.
"""

from PIL import Image, ImageChops

from . import MachineError
from .machine import differs

FOCUS_FILL = (0x11, 0x50, 0x5A)
ACCENT = (0x22, 0xC3, 0xB6)
# What the accent turns into under the pointer.
BRIGHT_ACCENT = (0x52, 0xDD, 0xD1)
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
# The date and time dialog's title, hint and date, above its seconds, which follow the clock.
DATE_TIME_AT_REST = (260, 225, 764, 400)
# Where the buttons of every dialog lie, the widest one's too.
QUESTIONS = (120, 150, 904, 700)
# A focused button is filled with the accent colour, 132x38 pixels with rounded corners.
BUTTON_WIDTHS = (110, 150)
# A dialog's focused list row is filled with the accent colour too, as the capture's drive list.
ROW_WIDTHS = (300, 600)
# A dialog's focused choice card, as the update's method page shows it, with the focus fill.
CARD_WIDTHS = (240, 300)
# The colour of a page's backdrop, and a place where every page shows it.
BACKDROP = (22, 33, 43)
BACKDROP_PLACE = (600, 8)
ACCENT_TOLERANCE = 12
# Of a focused button's or row's width, the share that its fill covers beside its label.
FILLED_SHARE = 0.6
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


def opened(machine, key_or_place, rests):
    """Presses a key or clicks a place that opens a dialog, waits until the dialog dims the page,
    and gives the picture once the box has come to rest. The pointer leaving a place changes the
    screen too, so a change alone does not show that the dialog is there."""
    picture = machine.screen()
    if isinstance(key_or_place, tuple):
        machine.click(*place(picture, key_or_place))
    else:
        machine.press(key_or_place)
    machine.wait_for_screen(lambda now: not uncovered(now), "the dialog to open")
    return machine.settled_screen(area(picture, rests), still_seconds=1)


def closed(machine, key, rests):
    """Presses a key that closes a dialog, waits until the page shows uncovered, and gives the
    picture at rest. A dialog that follows the clock changes by itself, closed or not."""
    machine.press(key)
    machine.wait_for_screen(uncovered, "the dialog to close")
    return machine.settled_screen(area(machine.screen(), rests), still_seconds=1)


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


def near_colour(crop, colour):
    distance = ImageChops.difference(crop, Image.new("RGB", crop.size, colour)).convert("L")
    return distance.point(lambda value: 255 if value <= ACCENT_TOLERANCE else 0)


def accent_run(picture, box, widths, rows=20, colours=(ACCENT, BRIGHT_ACCENT)):
    """Whether that many rows one after the other are filled with the accent colour over a width
    within the bounds, as a focused button or list row is, also under the pointer. A dialog dims
    all else."""
    crop = picture.crop(box)
    near = near_colour(crop, colours[0])
    for colour in colours[1:]:
        near = ImageChops.lighter(near, near_colour(crop, colour))
    run = 0
    for y in range(near.height):
        line = near.crop((0, y, near.width, y + 1))
        extent = line.getbbox()
        width = extent[2] - extent[0] if extent else 0
        # Filled, not framed: a focused row's outline or a list box's border spans a width too.
        filled = line.histogram()[255] >= width * FILLED_SHARE
        run = run + 1 if widths[0] <= width <= widths[1] and filled else 0
        if run >= rows:
            return True
    return False


def has_focused_button(picture, box):
    """Whether a dialog's focused button lies in the box."""
    return accent_run(picture, box, BUTTON_WIDTHS)


def has_focused_row(picture, box):
    """Whether a dialog's focused list row lies in the box."""
    return accent_run(picture, box, ROW_WIDTHS)


def has_focused_card(picture, box):
    """Whether a dialog's focused choice card lies in the box."""
    return accent_run(picture, box, CARD_WIDTHS, colours=(FOCUS_FILL,))


def uncovered(picture):
    """Whether no dialog or note dims the page: a page's backdrop shows at the top."""
    colour = picture.getpixel(place(picture, BACKDROP_PLACE))
    return all(abs(a - b) <= ACCENT_TOLERANCE for a, b in zip(colour, BACKDROP))


def page_where(machine, condition, what="a page"):
    """Gives the page at rest once condition(picture) holds and no note or dialog covers it: the
    utilities cover the page with a note while they read a volume or look for volumes."""

    def shows(now):
        return uncovered(now) and condition(now)

    for _ in range(5):
        picture = machine.wait_for_screen(shows, what)
        settled = machine.settled_screen(area(picture, PAGE))
        if shows(settled):
            return settled
    raise MachineError(f"{what} did not stay on the screen")


def page_shown(machine, key):
    """Presses a key that leads to another page, and gives it once no note or dialog covers it."""
    before = machine.screen()
    machine.press(key)
    return page_where(machine, lambda now: differs(before, now, area(before, PAGE)))


def question(machine, before, page=None, attempts=5, focus=has_focused_button):
    """Waits until a dialog with its buttons, one of them focused, has taken the place of what the
    picture before showed (and of the page, when given), and gives its picture at rest. A screen
    that stands still is no question: the utilities read and check files first, and look for
    volumes, under a note that has no button. A dialog that is a list or a choice of cards is told
    by its focused row or card instead."""
    box = area(before, QUESTIONS)

    def asks(now):
        return (
            not uncovered(now)
            and differs(before, now, box)
            and (page is None or differs(page, now, box))
            and focus(now, box)
        )

    for _ in range(attempts):
        machine.wait_for_screen(asks, "a question or a message")
        # A button that was just pressed may still be drawn for a frame.
        settled = machine.settled_screen(box, still_seconds=1)
        if asks(settled):
            return settled
    raise MachineError("no question stayed on the screen")


def answer(machine, key, page=None, focus=has_focused_button):
    """Answers a question on the page, and gives the picture of the message that follows."""
    before = machine.screen()
    machine.press(key)
    return question(machine, before, page, focus=focus)


def type_text(machine, text):
    for key in machine.keys_for(text):
        press(machine, key, WHOLE)


def tour_tool_pages(machine, keep):
    """From the Tool tab's first row, through each utility and back."""
    # The utility looks for volumes before its method page comes up.
    keep("flash-method", answer(machine, "ret", focus=has_focused_card))
    press(machine, "ret", WHOLE)
    press(machine, "ret", WHOLE)
    listing = page_shown(machine, "ret")
    keep("flash", listing)
    answer(machine, "ret", listing)
    keep("flash-question", answer(machine, "ret", listing))
    press(machine, "esc", WHOLE)
    answer(machine, "esc")
    press(machine, "ret", WHOLE)

    press(machine, "down", PAGE)
    keep("erase", press(machine, "ret", WHOLE))
    keep("erase-question", answer(machine, "ret"))
    press(machine, "esc", WHOLE)
    answer(machine, "esc")
    press(machine, "ret", WHOLE)

    press(machine, "down", PAGE)
    profile_page = page_shown(machine, "ret")
    keep("profile", profile_page)
    keep("profile-name", press(machine, "f2", WHOLE))
    type_text(machine, PROFILE_NAME)
    keep("profile-saved", answer(machine, "ret", profile_page))
    profile = f"{PROFILE_NAME}.CMO".upper()
    machine.wait_until(lambda: profile in map(str.upper, machine.state.usb.names()), profile)
    listed = page_shown(machine, "ret")
    keep("profile-load", answer(machine, "ret", listed))
    keep("profile-loaded", answer(machine, "ret", listed))
    press(machine, "ret", WHOLE)
    answer(machine, "esc")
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
    keep("date-time", opened(machine, CLOCK, DATE_TIME_AT_REST))
    closed(machine, "esc", DASHBOARD_AT_REST)
    keep("boot-menu", sight(machine, "f8", DIALOG, DIALOG))
    sight(machine, "esc", DIALOG, DASHBOARD_AT_REST)

    keep("fans", sight(machine, "f6", FAN_CHART, FAN_CHART))
    keep("fan-manual", sight(machine, MANUAL_CURVE, FAN_CHART, FAN_CHART))
    keep("fan-curve-drag", drag(machine, CURVE_POINT, CURVE_POINT_RAISED))
    sight(machine, UNDO, FAN_CHART, FAN_CHART)
    sight(machine, "esc", WHOLE, DASHBOARD_AT_REST)
    machine.move(*place(machine.screen(), RESTING_PLACE))

    # The drive page comes after the search for sticks.
    drive_page = answer(machine, "f12", focus=has_focused_row)
    keep("capture", drive_page)
    names = set(machine.state.usb.names())
    machine.press("ret")
    machine.wait_until(lambda: set(machine.state.usb.names()) - names, "a capture on the stick")
    keep("capture-saved", question(machine, drive_page))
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
    # Setup comes back on Main, whose System Time changes every second.
    sight(machine, WIZARD_CANCEL, WHOLE, ROW_STARTS)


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
