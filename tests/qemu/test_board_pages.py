"""The easy-mode pages of the reference board on real firmware, on the low screen."""

from kesto_machine.hardware import SHORT_SCREEN
from kesto_machine.machine import differs
from kesto_machine.tour import enter_setup, uncovered
from kesto_machine.variables import read_variable

# Places on the 1024x600 screen.
FAN_READINGS = (250, 430, 345, 540)
DASHBOARD_FAN_CHART = (405, 430, 700, 550)
FAN_PAGE_CHART = (300, 140, 980, 425)
TURBO_BUTTON = (621, 479)
CLOCK = (930, 22)
# Between the dashboard's blocks, where the pointer covers nothing that is compared.
RESTING_PLACE = (713, 300)
DIALOG = (260, 160, 770, 440)
# The date and time dialog above its seconds, which follow the clock.
DATE_TIME_AT_REST = (260, 175, 770, 312)
TURBO = 2


def sight(machine, key_or_click, box, keep, name):
    """Does the step, waits until the box shows its effect, and keeps the picture."""
    before = machine.screen()
    if isinstance(key_or_click, tuple):
        machine.click(*key_or_click)
    else:
        machine.press(key_or_click)
    machine.wait_for_change(before, box)
    # The fan icons outside the box never rest.
    picture = machine.settled_screen(box, still_seconds=1)
    keep(f"board_pages_{name}", picture)
    return picture


def test_the_dashboard_lives_and_its_pages_come_and_go(power_on, state, keep_picture):
    machine = power_on(screen=SHORT_SCREEN)
    enter_setup(machine)
    machine.move(*RESTING_PLACE)
    dashboard = sight(machine, "f7", DASHBOARD_FAN_CHART, keep_picture, "dashboard")
    # The readings are renewed while nobody touches anything.
    machine.wait_for_change(dashboard, FAN_READINGS)

    sight(machine, "f6", FAN_PAGE_CHART, keep_picture, "fans")
    sight(machine, TURBO_BUTTON, FAN_PAGE_CHART, keep_picture, "fans_turbo")
    machine.move(*RESTING_PLACE)
    back = sight(machine, "esc", DASHBOARD_FAN_CHART, keep_picture, "dashboard_turbo")
    assert differs(dashboard, back, DASHBOARD_FAN_CHART)

    # The pointer leaves the box too, so it is the dim page that shows the dialog open. The
    # dialog changes by itself every second, open or closed.
    machine.click(*CLOCK)
    machine.wait_for_screen(lambda now: not uncovered(now), "the date and time dialog")
    picture = machine.settled_screen(DATE_TIME_AT_REST, still_seconds=1)
    keep_picture("board_pages_date_time", picture)
    machine.press("esc")
    machine.wait_for_screen(uncovered, "the dialog to close")
    keep_picture("board_pages_date_time_closed", machine.settled_screen(DIALOG, still_seconds=1))
    sight(machine, "f8", DIALOG, keep_picture, "boot_menu")
    sight(machine, "esc", DIALOG, keep_picture, "boot_menu_closed")

    machine.press("f10")
    machine.wait_for_change(back, DIALOG)
    machine.press("enter")
    machine.wait_for("stage after-save")
    assert read_variable(state.variables, "Coolix")[1] == TURBO
