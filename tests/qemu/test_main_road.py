"""Power-on, Delete, a change, F10, the review and the reset, with only the product on board."""

from kesto_machine import FIRMWARE
from kesto_machine.hardware import SHORT_SCREEN
from kesto_machine.machine import differs
from kesto_machine.tour import BOARD_SIGHTS, area, take_tour
from kesto_machine.variables import read_variable

FIRST_ROW = (16, 146, 796, 194)


# On the low screen, as the test of ./run takes the same tour on the other.
def test_a_change_is_reviewed_logged_and_shown_again_after_the_reset(power_on, state, keep_picture):
    state.usb.write("sample.CAP", (FIRMWARE / "sample.CAP").read_bytes())
    sights = {}
    take_tour(power_on(screen=SHORT_SCREEN), sights.__setitem__)
    for name, picture in sights.items():
        keep_picture(f"tour_600_{name}", picture)

    assert sights["main"].size == (1024, 600)
    assert BOARD_SIGHTS <= set(sights)
    row = area(sights["boot"], FIRST_ROW)
    assert differs(sights["boot"], sights["changed"], row)
    assert not differs(sights["changed"], sights["after-reset"], row)
    line = "Fast Boot [Enabled]->[Disabled]"
    assert line.encode("utf-16-le") in read_variable(state.variables, "BiosEventLog")
