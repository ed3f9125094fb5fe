"""The tuning wizard from F11, and the RAID wizard from the board's storage page."""

import struct

from kesto_machine.hardware import SHORT_SCREEN
from kesto_machine.tour import (
    ACCENT,
    PAGE,
    RAID_TAB_MARK,
    area,
    enter_setup,
    next_tab,
    answer,
    page_at_rest,
    question,
    press,
)
from kesto_machine.variables import read_variable

# Places on the wizard's page at 1024x768.
PANEL = (296, 116, 1000, 708)
NEXT = (910, 665)
LEFT_TILE = (480, 288)
RIGHT_TILE = (816, 288)
LOWER_LEFT_TILE = (480, 392)
SETUP_TUNING_SCENARIO = 442
RAID_WIZARD_ROW = 290


def raid_tab(machine):
    """The RAID tab, once setup has started on it and it has come to rest."""
    machine.wait_for("stage setup-entry")
    machine.wait_for_screen(
        lambda now: ACCENT in now.crop(area(now, RAID_TAB_MARK)).getdata(), "the RAID tab"
    )
    return machine.settled_screen(area(machine.screen(), PANEL), still_seconds=1)


def click(machine, place):
    """Clicks a place given for 1024x768, and gives the picture once the panel has changed."""
    before = machine.screen()
    x, y = place
    machine.click(x, y * before.height // 768)
    machine.wait_for_change(before, area(before, PANEL))
    return machine.settled_screen(area(before, PANEL))


def ask(machine, place):
    """Clicks a button that asks a question, and gives the question once it is drawn."""
    before = machine.screen()
    x, y = place
    machine.click(x, y * before.height // 768)
    return question(machine, before)


def test_the_tuning_wizard_stores_its_choices_and_resets(power_on, state, keep_picture):
    machine = power_on()
    enter_setup(machine)
    keep_picture("wizard_tuning_start", press(machine, "f11", PANEL))
    click(machine, NEXT)
    click(machine, RIGHT_TILE)
    keep_picture("wizard_tuning_scenario", machine.settled_screen())
    click(machine, NEXT)
    click(machine, LOWER_LEFT_TILE)
    keep_picture("wizard_tuning_results", click(machine, NEXT))
    keep_picture("wizard_tuning_notice", ask(machine, NEXT))
    machine.press("enter")
    machine.wait_for("stage after-save")
    machine.wait_for("stage wait-begins")

    setup = read_variable(state.variables, "Setup")
    scenario, cooler = struct.unpack_from("BB", setup, SETUP_TUNING_SCENARIO)
    assert (scenario, cooler) == (2, 2)


def test_the_storage_page_leads_to_a_raid_volume_on_the_low_screen(power_on, keep_picture):
    machine = power_on(screen=SHORT_SCREEN)
    enter_setup(machine)
    next_tab(machine)
    next_tab(machine)
    press(machine, "down", PAGE)
    press(machine, "down", PAGE)
    machine.press("enter")
    sata_page = page_at_rest(machine)
    # The row of the action, under the SATA mode.
    machine.click(200, RAID_WIZARD_ROW * sata_page.height // 768)
    machine.wait_for("stage wait-begins")

    keep_picture("wizard_raid_introduction", raid_tab(machine))
    keep_picture("wizard_raid_question", ask(machine, NEXT))
    machine.press("enter")
    machine.wait_for("RAID: the controller is now in RAID mode")

    keep_picture("wizard_raid_ports", raid_tab(machine))
    click(machine, RIGHT_TILE)
    keep_picture("wizard_raid_storage", click(machine, NEXT))
    click(machine, NEXT)
    click(machine, LEFT_TILE)
    click(machine, NEXT)
    keep_picture("wizard_raid_confirmation", ask(machine, NEXT))
    # Each key waits for the page or message that it answers, with its buttons.
    second_warning = answer(machine, "enter")
    machine.press("enter")
    machine.wait_for("RAID: made volume 0")
    keep_picture("wizard_raid_result", question(machine, second_warning))
    keep_picture("wizard_raid_reset_notice", answer(machine, "enter"))
    machine.press("enter")
    machine.wait_for("stage wait-begins")
