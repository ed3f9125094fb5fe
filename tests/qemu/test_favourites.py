"""The favourites page on real firmware: picked from the tree by keys and pointer, saved."""

import pytest

from kesto_machine.hardware import SHORT_SCREEN
from kesto_machine.machine import differs
from kesto_machine.tour import answer, area, enter_setup
from kesto_machine.variables import read_variable

WHOLE = (0, 0, 1024, 768)
TREE = (204, 120, 628, 696)
LIST = (668, 120, 992, 448)
ADVANCED_BUTTON = (114, 213)
EXPAND_BUTTON = (535, 94)
ENTRY = 6


def at(picture, x, y):
    return x, y * picture.height // 768


def step(machine, action, box):
    """Acts, and gives the picture once the box has changed and settled."""
    before = machine.screen()
    action()
    machine.wait_for_change(before, area(before, box))
    return machine.settled_screen(area(before, WHOLE))


@pytest.mark.parametrize("screen", [{}, {"screen": SHORT_SCREEN}], ids=["768", "600"])
def test_a_favourite_is_picked_from_the_tree_and_kept_after_the_reset(
    power_on, state, keep_picture, screen
):
    machine = power_on(**screen)
    _, main = enter_setup(machine)
    name = f"marklist_{main.height}"

    marklist = step(machine, lambda: machine.press("f3"), WHOLE)
    keep_picture(name, marklist)
    added = step(machine, lambda: machine.press("enter"), LIST)
    assert differs(marklist, added, area(marklist, LIST))

    advanced = step(machine, lambda: machine.click(*at(marklist, *ADVANCED_BUTTON)), TREE)
    expanded = step(machine, lambda: machine.click(*at(marklist, *EXPAND_BUTTON)), TREE)
    keep_picture(f"{name}_expanded", expanded)
    assert differs(advanced, expanded, area(expanded, TREE))

    machine.move(*at(main, 1000, 760))
    frame = step(machine, lambda: machine.press("esc"), WHOLE)
    assert not differs(frame, main, area(main, (16, 104, 796, 136)))
    # The review, once it is drawn with its buttons.
    answer(machine, "f10")
    machine.press("enter")
    machine.wait_for("stage after-save")
    machine.wait_for("stage wait-begins")
    assert len(read_variable(state.variables, "Marklist")) == 17 * ENTRY
