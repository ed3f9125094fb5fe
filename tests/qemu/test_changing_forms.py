"""A driver that publishes its form again while setup shows it, worked by keys on real firmware."""

import re
import struct

from kesto_machine.machine import differs
from kesto_machine.tour import PAGE, area, enter_setup, next_tab, page_at_rest, question
from kesto_machine.variables import read_variable

LINK_SETTINGS = "2E8C4B71-9A35-4F0D-B6E2-5C17D8A903F4"
# Where the pointer covers nothing that is compared.
RESTING_PLACE = (1015, 400)
# Rows of the Advanced tab, counted from its last one.
LINK_FROM_THE_END = 4


def republishings(machine):
    return machine.log.count("debug republished")


def step(machine, key):
    """Presses the key, and waits for the page to show it and to rest."""
    before = machine.screen()
    machine.press(key)
    machine.wait_for_change(before, area(before, PAGE))
    return machine.settled_screen(area(before, PAGE), still_seconds=0.6)


def test_a_number_typed_while_its_driver_publishes_its_form_again_is_kept_whole(
    power_on, state, keep_picture
):
    machine = power_on("republished_forms")
    enter_setup(machine)
    machine.move(*RESTING_PLACE)
    next_tab(machine)
    next_tab(machine)
    step(machine, "end")
    for _ in range(LINK_FROM_THE_END):
        step(machine, "up")
    keep_picture("changing_forms_advanced", machine.screen())
    step(machine, "ret")
    page_at_rest(machine)
    page = step(machine, "down")
    keep_picture("changing_forms_link", page)

    for key in machine.keys_for("90"):
        step(machine, key)
    # The driver publishes its form twice more, VLAN read-only and then not, while the number is
    # half typed.
    seen = republishings(machine)
    machine.wait_until(lambda: republishings(machine) >= seen + 2, "the form published again")
    keep_picture("changing_forms_typed", machine.screen())
    for key in machine.keys_for("00"):
        step(machine, key)
    entered = step(machine, "ret")
    keep_picture("changing_forms_entered", entered)

    machine.press("f10")
    # The review lists the whole number, and only it, before its Ok is pressed.
    machine.wait_for(re.escape("review: MTU [1500]->[9000]"))
    assert re.findall(r"review: (.*)", machine.log) == ["MTU [1500]->[9000]"]
    keep_picture("changing_forms_review", question(machine, entered))
    machine.press("ret")
    machine.wait_for("stage before-boot")
    assert struct.unpack_from("<H", read_variable(state.variables, "Link", LINK_SETTINGS)) == (
        9000,
    )
    assert differs(page, entered, area(page, PAGE))
