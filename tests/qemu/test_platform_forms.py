"""The platform drivers' own form sets, under the Advanced tab, worked by keys on real firmware."""

import ipaddress
import re
import struct
import time

import pytest

from kesto_machine.machine import differs
from kesto_machine.tour import (
    DIALOG,
    PAGE,
    TAB_STRIP,
    answer,
    area,
    enter_setup,
    next_tab,
    page_at_rest,
    question,
)
from kesto_machine.variables import STORED, read_variable, write_variable

IP4_CONFIG = "5B446ED1-E30B-4FAA-871A-3654ECA36080"
BOARD = "A4D19C63-72E8-4B50-B3A9-06F5C81D7E24"
NIC = "525400123456"
STATIC = 0
DHCP = 1
# Where the pointer covers nothing that is compared.
RESTING_PLACE = (1015, 400)
# An open or closed field may look the same; its keys are then given a moment.
QUIET_SECONDS = 1

# Rows of the Advanced tab, counted from its last one.
FROM_THE_END = {"IPv4": 2, "VLAN": 3, "iSCSI": 4, "Secure Boot": 9}
# A second card, with the network boot ROM that Debian builds for QEMU. Its form sits above the
# card's own VLAN, IPv4, IPv6 and HTTP boot rows.
IPXE_CARD = [
    "-netdev",
    "user,restrict=on,id=ipxe",
    "-device",
    "e1000,netdev=ipxe,romfile=/usr/lib/ipxe/qemu/efi-e1000.rom",
]
IPXE_FROM_THE_END = 4
# Rows of the ROM's form, counted from its MTU.
IPXE_HOST_NAME = 16
SETUP_FAST_BOOT = 355


# The third row of the iSCSI page: an attempt once there is one, else the link that deletes them.
THIRD_ROW = (36, 290, 400, 320)
# The left parts of two value fields of the attempt form.
ATTEMPT_NAME = (484, 203, 700, 225)
ATTEMPT_ISID = (484, 443, 700, 465)


def holds_text(picture, box):
    """Whether the box shows more than a plain fill."""
    return len(picture.crop(box).getcolors(maxcolors=4096)) > 8


def step(machine, keys, keep=None, name=None, shows=True):
    """Presses the keys, waits for the page to show their effect and to rest, gives the picture."""
    before = machine.screen()
    machine.press(*keys)
    if shows:
        machine.wait_for_change(before, area(before, PAGE))
    else:
        time.sleep(QUIET_SECONDS)
    picture = machine.settled_screen(area(before, PAGE), still_seconds=0.6)
    if keep:
        keep(f"platform_forms_{name}", picture)
    return picture


def walk(machine, *keys):
    """One key at a time, since setup drops keys that queue up."""
    for key in keys:
        picture = step(machine, [key])
    return picture


def type_into(machine, text):
    """Opens the focused text field, types the text and closes the field."""
    step(machine, ["enter"], shows=False)
    walk(machine, *machine.keys_for(text))
    return step(machine, ["enter"], shows=False)


def keep_save_message(machine, page, keep_picture, name):
    """Waits for the save to end and for its message over the page, with its button."""
    machine.wait_for("stage after-save")
    keep_picture(f"platform_forms_{name}", question(machine, page))


def open_advanced_row(machine, row, entered=False):
    if not entered:
        enter_setup(machine)
        machine.move(*RESTING_PLACE)
        next_tab(machine)
        next_tab(machine)
    walk(machine, "end", *["up"] * (FROM_THE_END[row] if row in FROM_THE_END else row))
    step(machine, ["enter"])
    return page_at_rest(machine)


def stored_ip4_items(state):
    """The data items of the IPv4 driver's own variable, by kind."""
    data = read_variable(state.variables, NIC, IP4_CONFIG)
    (count,) = struct.unpack_from("<H", data, 2)
    items = {}
    for index in range(count):
        offset, _, size, kind = struct.unpack_from("<HHII", data, 4 + 12 * index)
        items[kind] = data[offset : offset + size]
    return items


def stored_ip4_policy(state):
    """The address policy and the manual address of the IPv4 driver's own variable."""
    items = stored_ip4_items(state)
    policy = struct.unpack("<I", items[1])[0]
    address, mask = ipaddress.IPv4Address(items[2][:4]), ipaddress.IPv4Address(items[2][4:])
    return policy, str(address), str(mask), str(ipaddress.IPv4Address(items[3][:4]))


def test_a_static_ipv4_address_is_kept_through_a_reset(power_on, state, keep_picture):
    machine = power_on()
    keep_picture("platform_forms_ipv4", open_advanced_row(machine, "IPv4"))
    # The address rows show only once the interface is marked as configured.
    step(machine, ["down"])
    keep = keep_picture
    step(machine, ["enter"], keep, "ipv4_configured")
    walk(machine, "down", "down")
    type_into(machine, "192.168.7.20")
    walk(machine, "down")
    type_into(machine, "255.255.255.0")
    walk(machine, "down")
    filled = type_into(machine, "192.168.7.1")
    keep_picture("platform_forms_ipv4_filled", filled)
    walk(machine, "down", "down")
    # The form's own commit asks to save everything and leave.
    keep("platform_forms_ipv4_save", answer(machine, "enter"))
    machine.press("enter")
    machine.wait_for("stage before-boot")
    assert stored_ip4_policy(state) == (STATIC, "192.168.7.20", "255.255.255.0", "192.168.7.1")

    machine.reset()
    shown = open_advanced_row(machine, "IPv4")
    keep_picture("platform_forms_ipv4_after_reset", shown)
    assert stored_ip4_policy(state)[0] == STATIC


def test_the_ipv4_driver_says_on_its_console_why_it_refuses_a_save_and_setup_stays_open(
    power_on, state, keep_picture
):
    machine = power_on()
    open_advanced_row(machine, "IPv4")
    step(machine, ["down"])
    configured = step(machine, ["enter"])
    stored_before = read_variable(state.variables, NIC, IP4_CONFIG)
    review = answer(machine, "f10")
    keep_picture("platform_forms_ipv4_review", review)
    machine.press("enter")
    machine.wait_for("stage before-save")
    # Static, without an address: the driver refuses the store on its console, and waits for a key.
    machine.wait_for_screen(
        lambda now: differs(review, now, area(review, TAB_STRIP)), "the driver's console"
    )
    keep_picture("platform_forms_ipv4_refused", machine.settled_screen(still_seconds=1))
    assert "stage after-save" not in machine.log
    machine.press("enter")
    machine.wait_for("not saved: IP4_CONFIG2_IFR_NVDATA: EFI_INVALID_PARAMETER")
    keep_save_message(machine, configured, keep_picture, "ipv4_not_saved")
    machine.press("enter")
    page = machine.wait_for_screen(
        lambda now: not differs(configured, now, area(configured, PAGE)), "the form as it was"
    )
    assert stored_before is not None
    assert read_variable(state.variables, NIC, IP4_CONFIG) == stored_before
    assert machine.log.count("stage wait-begins") == 1
    keep_picture("platform_forms_ipv4_kept", page)

    # With DHCP back on the driver takes the store, and the next save stores it.
    walk(machine, "down")
    step(machine, ["enter"], keep_picture, "ipv4_dhcp")
    keep_picture("platform_forms_ipv4_dhcp_review", answer(machine, "f10"))
    machine.press("enter")
    machine.wait_for("stage before-boot")
    assert machine.log.count("stage after-save") == 2
    assert machine.log.count("not saved: ") == 1
    assert struct.unpack("<I", stored_ip4_items(state)[1]) == (DHCP,)
    # The review listed the driver's answers, and the log keeps them once the driver took them;
    # the other platform forms, which nobody touched, add nothing.
    log = read_variable(state.variables, "BiosEventLog").decode("utf-16-le").split("\0")
    assert log[1:] == ["Configured [Disabled]->[Enabled]", "Enable DHCP [Disabled]->[Enabled]", ""]


def test_a_new_vlan_joins_the_list_while_its_form_is_shown(power_on, keep_picture):
    machine = power_on()
    open_advanced_row(machine, "VLAN")
    walk(machine, "down")
    before = step(machine, ["enter"], keep_picture, "vlan")
    walk(machine, "down")
    type_into(machine, "42")
    walk(machine, "down", "down")
    added = step(machine, ["enter"], keep_picture, "vlan_added")
    # The driver rewrites the list below "Configured VLAN List": one row more.
    list_area = (16, 380, 796, 630)
    assert differs(before, added, area(added, list_area))


def test_the_secure_boot_key_pages_open_in_custom_mode(power_on, keep_picture):
    machine = power_on()
    keep_picture("platform_forms_secure_boot", open_advanced_row(machine, "Secure Boot"))
    walk(machine, "down", "enter", "down")
    # The driver adds the link to the key pages once the mode is custom.
    step(machine, ["enter"], keep_picture, "secure_boot_custom")
    walk(machine, "down")
    options = step(machine, ["enter"], keep_picture, "secure_boot_options")
    keys = []
    for name in ("pk", "kek", "db", "dbx"):
        walk(machine, "down")
        keys.append(step(machine, ["enter"], keep_picture, f"secure_boot_{name}"))
        step(machine, ["esc"])
    for first, second in zip([options] + keys, keys):
        assert differs(first, second, area(second, PAGE))


def test_adding_an_iscsi_attempt_opens_the_attempts_form(power_on, keep_picture):
    machine = power_on()
    keep_picture("platform_forms_iscsi", open_advanced_row(machine, "iSCSI"))
    # The driver adds no attempt for an initiator without a name, and says so on its console.
    unnamed = walk(machine, "down", "down")
    step(machine, ["enter"], keep_picture, "iscsi_refusal")
    assert not differs(unnamed, step(machine, ["enter"]), area(unnamed, PAGE))
    walk(machine, "up")
    type_into(machine, "iqn.2026-12.com.kesto:pc1")
    named = walk(machine, "down")
    # It lists the network cards in a form that it rewrites before the link is followed.
    cards = step(machine, ["enter"], keep_picture, "iscsi_cards")
    walk(machine, "down")
    attempt = step(machine, ["enter"], keep_picture, "iscsi_attempt")
    for other in (named, cards):
        assert differs(other, attempt, area(attempt, PAGE))
    # The driver fills in the new attempt's name and session id while the link is followed.
    for field in (ATTEMPT_NAME, ATTEMPT_ISID):
        assert holds_text(attempt, area(attempt, field))

    # The attempt's own save stores it, and the driver lists it again after a reset.
    walk(machine, "end", "up")
    step(machine, ["enter"], keep_picture, "iscsi_saved")
    machine.reset()
    listed = open_advanced_row(machine, "iSCSI")
    keep_picture("platform_forms_iscsi_after_reset", listed)
    assert differs(named, listed, area(listed, THIRD_ROW))


def quit_sent_form(machine, showing):
    step(machine, ["esc"])
    machine.press("enter")
    return machine.wait_for(rf"sent {showing} (\S+) request (\d+)").groups()


def test_another_driver_shows_its_own_forms_again_and_again(power_on, keep_picture):
    machine = power_on("sent_forms")
    machine.wait_for("sending 1")
    first = page_at_rest(machine)
    keep_picture("platform_forms_sent", first)
    second = step(machine, ["enter"], keep_picture, "sent_second")
    back = step(machine, ["esc"])
    assert not differs(first, back, area(first, PAGE))
    assert quit_sent_form(machine, 1) == ("EFI_SUCCESS", "0")

    machine.wait_for("sending 2")
    again = page_at_rest(machine)
    assert not differs(first, again, area(first, PAGE)), "the same form, once"
    assert differs(first, second, area(first, PAGE))
    assert quit_sent_form(machine, 2) == ("EFI_SUCCESS", "0")
    # The password is asked for between the two signals, once in a boot.
    assert machine.log.count("stage setup-entry") == 2


def test_a_change_that_the_network_rom_refuses_is_named_and_the_rest_is_saved(
    power_on, state, keep_picture
):
    machine = power_on(extra_arguments=IPXE_CARD)
    enter_setup(machine)
    machine.move(*RESTING_PLACE)
    for _ in range(4):
        next_tab(machine)
    # Fast Boot, the first row of the Boot tab, goes off.
    step(machine, ["enter"], shows=False)
    step(machine, ["shift+equal"])
    walk(machine, "left", "left")
    keep_picture("platform_forms_ipxe", open_advanced_row(machine, IPXE_FROM_THE_END, True))
    # The card has nowhere to keep its settings, and its driver says so when they are saved.
    walk(machine, "down")
    type_into(machine, "1400")
    walk(machine, *["down"] * 6)
    page = type_into(machine, "kesto.test")
    answer(machine, "f10")
    machine.press("enter")
    machine.wait_for("refused: MTU")
    machine.wait_for("refused: DNS domain")
    keep_save_message(machine, page, keep_picture, "ipxe_refused")
    # The platform's own form takes no change through its store either, but none was made there.
    assert machine.log.count("refused: ") == 2
    assert read_variable(state.variables, "Setup")[SETUP_FAST_BOOT] == 0

    # Setup stays open after the message, and the board's change outlasts a reset.
    machine.press("enter")
    machine.wait_for_screen(
        lambda now: not differs(page, now, area(page, DIALOG)), "the page again"
    )
    assert machine.log.count("stage wait-begins") == 1
    machine.reset()
    enter_setup(machine)
    assert read_variable(state.variables, "Setup")[SETUP_FAST_BOOT] == 0
    # The Last Modified log holds what was stored, and nothing of the card's.
    log = read_variable(state.variables, "BiosEventLog").decode("utf-16-le").split("\0")
    assert "Fast Boot [Enabled]->[Disabled]" in log
    assert not [line for line in log if "MTU" in line]


@pytest.mark.parametrize(
    "language, typed",
    [("en-US", {"MTU": "1400", "Host name": "kesto"}), ("de-DE", {"Host name": "kesto"})],
)
def test_settings_typed_on_the_network_roms_form_are_reviewed(
    power_on, state, keep_picture, language, typed
):
    # Where the board keeps the language that the user chose, as the platform has only English.
    write_variable(state.variables, "ChosenLanguage", language.encode() + b"\0", BOARD, STORED)
    machine = power_on(extra_arguments=IPXE_CARD)
    open_advanced_row(machine, IPXE_FROM_THE_END)
    walk(machine, "down")
    if "MTU" in typed:
        type_into(machine, typed["MTU"])
    walk(machine, *["down"] * IPXE_HOST_NAME)
    page = type_into(machine, typed["Host name"])
    keep_picture(f"platform_forms_ipxe_typed_{language}", page)
    machine.press("f10")
    lines = [f"{prompt} []->[{text}]" for prompt, text in typed.items()]
    machine.wait_for(re.escape(f"review: {lines[-1]}"))
    assert re.findall(r"review: (.*)", machine.log) == lines
    keep_picture(f"platform_forms_ipxe_review_{language}", question(machine, page))

    # The ROM has nowhere to keep them, and the save says so of each that the review listed.
    machine.press("enter")
    for prompt in typed:
        machine.wait_for(re.escape(f"refused: {prompt}"))
    assert machine.log.count("refused: ") == len(typed)
