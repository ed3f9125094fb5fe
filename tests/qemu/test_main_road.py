"""Power-on, Delete, a change, F10, the review and the reset, with only the product on board."""

import re

from kesto_machine import FIRMWARE
from kesto_machine.hardware import SHORT_SCREEN
from kesto_machine.machine import differs
from kesto_machine.tour import (
    BOARD_SIGHTS,
    PAGE,
    ROW_STARTS,
    answer,
    area,
    closed,
    enter_setup,
    next_tab,
    press,
    question,
    take_tour,
)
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


# The board's languages in the order of their list: English, Français, 繁體中文, 简体中文, 日本語,
# Deutsch.
DOWN_TO_DEUTSCH = 5


def choose_language(machine, key, times):
    """Opens the list of System Language, the first row of Main, and moves to another language."""
    press(machine, "ret", PAGE)
    for _ in range(times):
        press(machine, key, PAGE)
    return press(machine, "ret", PAGE)


def test_a_chosen_language_is_reviewed_until_it_is_chosen_back(power_on, keep_picture):
    machine = power_on()
    _, main = enter_setup(machine)
    german = choose_language(machine, "down", DOWN_TO_DEUTSCH)
    keep_picture("language_main_german", german)
    machine.press("f10")
    machine.wait_for(re.escape("review: Systemsprache [English]->[Deutsch]"))
    keep_picture("language_review", question(machine, german))
    assert re.findall(r"review: (.*)", machine.log) == ["Systemsprache [English]->[Deutsch]"]

    closed(machine, "esc", ROW_STARTS)
    english = choose_language(machine, "up", DOWN_TO_DEUTSCH)
    keep_picture("language_main_english", english)
    seen = len(machine.log)
    machine.press("f10")
    keep_picture("language_review_none", question(machine, english))
    assert "review: " not in machine.log[seen:]


# From Main, the tabs Tweaker, Advanced, Monitor, Boot, Tool and Exit; on Exit, the rows below
# "Load Optimized Defaults".
TABS_TO_EXIT = 6
DOWN_TO_SAVE_CHANGES = 5


def confirm_exit_row(machine, key, times):
    """Moves down the Exit page to a row, and answers Ok to its question."""
    for _ in range(times):
        press(machine, key, PAGE)
    asked = answer(machine, "ret")
    return asked, closed(machine, "ret", ROW_STARTS)


def test_a_saved_language_outlasts_a_discard(power_on, state, keep_picture):
    machine = power_on()
    enter_setup(machine)
    choose_language(machine, "down", DOWN_TO_DEUTSCH)
    for _ in range(TABS_TO_EXIT):
        next_tab(machine)
    asked, saved = confirm_exit_row(machine, "down", DOWN_TO_SAVE_CHANGES)
    keep_picture("language_save_question", asked)
    asked, discarded = confirm_exit_row(machine, "down", 1)
    keep_picture("language_discard_question", asked)
    keep_picture("language_after_discard", discarded)

    seen = len(machine.log)
    machine.press("f10")
    keep_picture("language_review_after_discard", question(machine, discarded))
    assert "review: " not in machine.log[seen:]
    machine.power_off()
    assert read_variable(state.variables, "PlatformLang") == b"de-DE\0"
