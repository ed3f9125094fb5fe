"""The maintenance utilities on real firmware, with their effects checked on the disk images."""

import hashlib
import shutil
import struct
import time
import zlib

import pytest
from PIL import Image, ImageChops

from kesto_build.capsule import Identity, pack_capsule
from kesto_build.signing import Key
from kesto_machine import FIRMWARE, ROOT
from kesto_machine.hardware import SHORT_SCREEN, TALL_SCREEN
from kesto_machine.machine import differs
from kesto_machine.variables import STORED_RUNTIME, read_variable, write_variable
from kesto_machine.tour import (
    DIALOG,
    PAGE,
    TAB_STRIP,
    QUESTIONS,
    answer,
    area,
    enter_setup,
    has_focused_card,
    has_focused_row,
    next_tab,
    page_at_rest,
    page_shown,
    page_where,
    press,
    question,
    type_text,
)

TABS_TO_TOOL = 5
# The board's profile: a header that ends with the CRC-32 of the rest, then the Tweaker's store.
PROFILE_CHECKSUM = 12
TWEAKER = 16
TUNER, BASE_CLOCK, DRAM_VOLTAGE = TWEAKER, TWEAKER + 1, TWEAKER + 18
MANUAL_TUNER = 1
FIRMWARE_UPDATE_REQUEST = "EnterPexoUpdate"
FIRMWARE_UPDATE_VENDOR = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
WHOLE = (0, 0, 1024, 768)
# The clock in the top bar, which may tick between a screenshot and the capture.
CLOCK = (780, 0, 1024, 100)
# Left of the hardware monitor, whose readings move every second.
BESIDE_MONITOR = 800
FIRST_ROW = (16, 146, 796, 194)
# The prompts of a page's rows, left of the live readings that some of them show.
PROMPTS = (16, 146, 396, 630)
# The Main page's Processor and Memory rows, whose values the board fills in once setup opens, and
# the part of their value column that any reading wider than "N/A" reaches.
SYSTEM_VALUE_ROWS = (313, 345, 378, 410)
VALUE_COLUMN = (470, 790)
FILLED_WIDTH = 55
# The Main page's System Time value, which ticks as the clock in the top bar does.
SYSTEM_TIME_VALUE = (470, 520, 796, 556)
# After Enter on a profile's name: the save has begun, and has not ended yet on an idle host.
PULL_AFTER_SECONDS = 0.03
# A drive of 4096-byte blocks, which its erase must not turn into one of 512-byte blocks.
LARGE_BLOCKS = 4096


def settled(machine):
    return machine.settled_screen(area(machine.screen(), PAGE))


def values_filled(picture):
    """Whether each Processor and Memory row of the Main page shows a reading, not "N/A"."""
    for y in SYSTEM_VALUE_ROWS:
        row = picture.crop(area(picture, (VALUE_COLUMN[0], y - 10, VALUE_COLUMN[1], y + 10)))
        ground = Image.new("RGB", row.size, row.getpixel((row.width - 1, row.height // 2)))
        text = ImageChops.difference(row, ground).convert("L").point(lambda v: v > 40 and 255)
        extent = text.getbbox()
        if not extent or extent[2] - extent[0] < FILLED_WIDTH:
            return False
    return True


def without_ticking_time(picture):
    """The picture with the Main page's System Time value blanked: it moves every second."""
    blanked = picture.copy()
    blanked.paste((0, 0, 0), area(picture, SYSTEM_TIME_VALUE))
    return blanked


def step(machine, key, keep, name):
    picture = press(machine, key, WHOLE)
    keep(name, picture)
    return picture


def bmp_picture(data):
    """The picture of a 32-bit bottom-up BMP file, and its header's fields."""
    size, _, offset, info, width, height, planes, bits = struct.unpack_from("<IIIIiiHH", data, 2)
    assert (data[:2], size, offset, info, planes, bits) == (b"BM", len(data), 54, 40, 1, 32)
    assert len(data) == 54 + 4 * width * height
    picture = Image.frombuffer("RGBX", (width, height), data[54:], "raw", "BGRX", 0, -1)
    return picture.convert("RGB")


def captures(state):
    return [name for name in state.usb.names() if name.upper().endswith(".BMP")]


@pytest.mark.parametrize("screen", [TALL_SCREEN, SHORT_SCREEN], ids=["768", "600"])
def test_f12_leaves_the_screen_on_the_stick(power_on, state, keep_picture, screen):
    machine = power_on(screen=screen)
    _, main = enter_setup(machine)
    height = main.size[1]
    # The page is whole once its readings are there; until then a still page is no picture of it.
    machine.wait_for_screen(values_filled, "the Main page's readings")
    shown = settled(machine)
    assert values_filled(shown)
    keep_picture(f"utilities_{height}_main", shown)
    # The drive page, once the search for sticks is over.
    drive_page = answer(machine, "f12", focus=has_focused_row)
    keep_picture(f"utilities_{height}_capture", drive_page)
    machine.press("ret")
    machine.wait_until(lambda: captures(state), "a capture on the stick")
    keep_picture(f"utilities_{height}_capture_saved", question(machine, drive_page))

    (name,) = captures(state)
    assert len(name) == len("250307180509.BMP")
    picture = bmp_picture(state.usb.read(name))
    keep_picture(f"utilities_{height}_capture_file", picture)
    assert picture.size == shown.size
    clock = area(shown, CLOCK)
    still = (0, clock[3], BESIDE_MONITOR, shown.size[1])
    picture, shown = (without_ticking_time(each) for each in (picture, shown))
    assert not differs(picture.crop(still), shown.crop(still))


@pytest.mark.parametrize("screen", [TALL_SCREEN, SHORT_SCREEN], ids=["768", "600"])
def test_the_tool_pages_open_and_close(power_on, state, keep_picture, screen):
    machine = power_on(screen=screen)
    _, main = enter_setup(machine)
    height = main.size[1]
    for _ in range(TABS_TO_TOOL):
        tool = next_tab(machine)
    keep_picture(f"utilities_{height}_tool", tool)

    def keep(name, picture):
        keep_picture(f"utilities_{height}_{name}", picture)

    # The utility looks for volumes before its method page comes up.
    keep("flash_method", answer(machine, "ret", focus=has_focused_card))
    step(machine, "ret", keep, "flash_method_armed")
    step(machine, "ret", keep, "flash")
    keep("flash_leave", answer(machine, "esc"))
    step(machine, "ret", keep, "flash_left")

    step(machine, "down", keep, "tool_erase_row")
    step(machine, "ret", keep, "erase")
    keep("erase_drive", answer(machine, "ret"))
    step(machine, "esc", keep, "erase_drive_cancel")
    keep("erase_leave", answer(machine, "esc"))
    step(machine, "ret", keep, "erase_left")

    step(machine, "down", keep, "tool_profile_row")
    profile = page_shown(machine, "ret")
    keep("profile", profile)
    step(machine, "f2", keep, "profile_name")
    # Setup drops keys that queue up.
    for key in machine.keys_for("oc1"):
        press(machine, key, WHOLE)
    keep("profile_saved", answer(machine, "ret", profile))
    machine.wait_until(lambda: "OC1.CMO" in [n.upper() for n in state.usb.names()], "oc1.CMO")
    keep("profile_after", page_shown(machine, "ret"))
    keep("profile_leave", answer(machine, "esc"))
    step(machine, "ret", keep, "profile_left")


def digest(disk):
    return hashlib.sha256(disk.path.read_bytes()).hexdigest()


def test_erasing_the_nvme_drive_blanks_it_keeps_its_blocks_and_no_other_disk(
    power_on, state, keep_picture
):
    state.nvme.path.write_bytes(b"\xa5" * state.nvme.path.stat().st_size)
    machine = power_on("block_sizes", nvme_block_size=LARGE_BLOCKS)
    assert int(machine.wait_for(r"nvme blocks of (\d+) bytes")[1]) == LARGE_BLOCKS
    enter_setup(machine)
    for _ in range(TABS_TO_TOOL):
        next_tab(machine)
    others = {disk.path.name: digest(disk) for disk in (state.usb, state.sata)}

    press(machine, "down", WHOLE)
    keep_picture("utilities_768_erase_list", press(machine, "ret", WHOLE))
    keep_picture("utilities_768_erase_question", answer(machine, "ret"))
    last_warning = answer(machine, "ret")
    keep_picture("utilities_768_erase_last_warning", last_warning)
    machine.press("ret")
    machine.wait_until(lambda: not any(state.nvme.path.read_bytes()), "a blank NVMe drive")
    # The message that the erase has ended, with its button.
    keep_picture("utilities_768_erase_done", question(machine, last_warning))
    machine.press("ret")
    assert int(machine.wait_for(r"nvme blocks of (\d+) bytes")[1]) == LARGE_BLOCKS
    machine.wait_for("stage wait-begins")
    assert others == {disk.path.name: digest(disk) for disk in (state.usb, state.sata)}


def tampered_capsule():
    """A capsule whose flash driver was changed after it was signed, and that is signed itself."""
    key = Key.load(ROOT / "build" / "update_key.json")
    driver = bytearray(key.signed((FIRMWARE / "KestoFlash.efi").read_bytes()))
    driver[len(driver) // 2] ^= 1
    firmware = (FIRMWARE / "KestoSetup.fv").read_bytes()
    return pack_capsule(Identity.of_this_build().next_version(), bytes(driver), firmware, key)


def test_a_tampered_capsule_is_refused_and_the_sample_is_flashed(power_on, state, keep_picture):
    state.usb.write("A.CAP", tampered_capsule())
    state.usb.write("B.CAP", (FIRMWARE / "sample.CAP").read_bytes())
    machine = power_on()
    machine.wait_for("board: firmware 0104")
    enter_setup(machine)
    for _ in range(TABS_TO_TOOL):
        next_tab(machine)
    answer(machine, "ret", focus=has_focused_card)
    press(machine, "ret", WHOLE)
    press(machine, "ret", WHOLE)
    listing = page_shown(machine, "ret")
    keep_picture("utilities_768_flash_listing", listing)

    answer(machine, "ret", listing)
    refused = answer(machine, "ret", listing)
    machine.wait_for("board: refused an image without a trusted signature")
    keep_picture("utilities_768_flash_refused", refused)

    after_refusal = page_shown(machine, "ret")
    keep_picture("utilities_768_flash_after_refusal", after_refusal)
    press(machine, "down", WHOLE)
    answer(machine, "ret", after_refusal)
    keep_picture("utilities_768_flash_question", answer(machine, "ret", after_refusal))
    machine.press("ret")
    machine.wait_for("flash: wrote 0105")
    machine.wait_for("board: firmware 0105", seconds=60)


def test_a_profile_on_the_stick_brings_a_changed_setting_back(power_on, state, keep_picture):
    machine = power_on()
    enter_setup(machine)
    before = next_tab(machine)
    row = area(before, FIRST_ROW)
    for _ in range(TABS_TO_TOOL - 1):
        next_tab(machine)
    press(machine, "down", WHOLE)
    press(machine, "down", WHOLE)
    profile = page_shown(machine, "ret")
    for key in ("f2", *machine.keys_for("oc1")):
        press(machine, key, WHOLE)
    answer(machine, "ret", profile)
    machine.wait_until(lambda: "OC1.CMO" in [n.upper() for n in state.usb.names()], "oc1.CMO")
    page_shown(machine, "ret")
    answer(machine, "esc")
    press(machine, "ret", WHOLE)

    for _ in range(TABS_TO_TOOL - 1):
        press(machine, "left", TAB_STRIP)
    page_at_rest(machine)
    changed = press(machine, "shift+equal", PAGE)
    assert differs(before, changed, row)

    for _ in range(TABS_TO_TOOL - 1):
        next_tab(machine)
    listed = page_shown(machine, "ret")
    answer(machine, "ret", listed)
    keep_picture("utilities_768_profile_loaded", answer(machine, "ret", listed))
    press(machine, "ret", WHOLE)
    answer(machine, "esc")
    press(machine, "ret", WHOLE)
    for _ in range(TABS_TO_TOOL - 1):
        press(machine, "left", TAB_STRIP)
    after = page_at_rest(machine)
    assert not differs(before, after, row)


def beyond_its_questions(profile):
    """The profile with a manual tuner, a base clock of 250 MHz and DRAM at 2.500 V, and its
    checksum made right again, as a person with an editor and zlib would."""
    edited = bytearray(profile)
    edited[TUNER] = MANUAL_TUNER
    edited[BASE_CLOCK] = 250
    struct.pack_into("<H", edited, DRAM_VOLTAGE, 2500)
    struct.pack_into("<I", edited, PROFILE_CHECKSUM, zlib.crc32(edited[TWEAKER:]))
    return bytes(edited)


def tweaker_changed(before, after):
    """A manual tuner shows in the first row, and brings the base clock's row in below it."""
    return any(differs(before, after, area(after, box)) for box in (FIRST_ROW, PROMPTS))


def profile_page(machine):
    """From the Tweaker tab to the profile page, whose file list has the focus."""
    for _ in range(TABS_TO_TOOL - 1):
        next_tab(machine)
    press(machine, "down", WHOLE)
    press(machine, "down", WHOLE)
    return page_shown(machine, "ret")


def load_first_file(machine):
    """Chooses the first file and says yes; gives the picture of the answer, which comes once the
    file has been read."""
    answer(machine, "ret")
    return answer(machine, "ret")


def test_a_profile_edited_beyond_its_questions_is_refused_whole(power_on, state, keep_picture):
    machine = power_on()
    enter_setup(machine)
    tweaker = next_tab(machine)
    page = profile_page(machine)
    for key in ("f2", *machine.keys_for("oc1")):
        press(machine, key, WHOLE)
    answer(machine, "ret", page)
    machine.wait_until(lambda: "OC1.CMO" in [n.upper() for n in state.usb.names()], "oc1.CMO")
    page_shown(machine, "ret")
    loaded = load_first_file(machine)
    keep_picture("utilities_768_profile_as_saved", loaded)
    name = next(n for n in state.usb.names() if n.upper() == "OC1.CMO")
    profile = state.usb.read(name)
    machine.power_off()

    state.usb.write(name, beyond_its_questions(profile))
    machine = power_on()
    enter_setup(machine)
    assert not tweaker_changed(tweaker, next_tab(machine))
    profile_page(machine)
    refused = load_first_file(machine)
    keep_picture("utilities_768_profile_refused", refused)
    assert differs(loaded, refused, area(refused, DIALOG))
    for key in ("ret", "esc", "ret"):
        press(machine, key, WHOLE)
    for _ in range(TABS_TO_TOOL - 1):
        press(machine, "left", TAB_STRIP)
    after = page_at_rest(machine)
    keep_picture("utilities_768_profile_refused_tweaker", after)
    assert not tweaker_changed(tweaker, after)


def test_a_firmware_update_request_made_by_the_os_opens_the_utility_once(
    power_on, state, keep_picture
):
    # With runtime access, as an operating system makes it; the utility's own has none.
    write_variable(
        state.variables, FIRMWARE_UPDATE_REQUEST, b"\1", FIRMWARE_UPDATE_VENDOR, STORED_RUNTIME
    )
    machine = power_on()
    machine.wait_for("stage setup-entry")
    # The update-method page, with its buttons.
    # The update-method page, with its focused card, after the search for volumes.
    shown = machine.wait_for_screen(
        lambda now: has_focused_card(now, area(now, QUESTIONS)), "the update-method page"
    )
    method = machine.settled_screen(area(shown, QUESTIONS))
    assert has_focused_card(method, area(method, QUESTIONS))
    keep_picture("utilities_768_requested_update", method)
    machine.power_off()
    assert read_variable(state.variables, FIRMWARE_UPDATE_REQUEST) == b"\0"

    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.wait_for("stage before-boot")
    assert "stage setup-entry" not in machine.log


def plug_stick(machine, path, name):
    """Plugs a USB stick holding the disk image at path in, as a person would."""
    machine.qmp.call(
        "blockdev-add",
        **{
            "driver": "raw",
            "node-name": name,
            "file": {"driver": "file", "filename": str(path)},
        },
    )
    machine.qmp.call(
        "device_add", driver="usb-storage", drive=name, id=f"{name}-device", removable=True
    )


def open_profile_page(machine):
    """Opens the Tool tab's profile page from power-on, and gives its picture."""
    enter_setup(machine)
    for _ in range(TABS_TO_TOOL):
        next_tab(machine)
    press(machine, "down", WHOLE)
    press(machine, "down", WHOLE)
    return page_shown(machine, "ret")


def test_the_profile_page_brings_back_a_profile_that_a_cut_save_left_aside(
    power_on, state, keep_picture
):
    old = b"an older profile"
    state.usb.write("oc1.CMO.~old", old)
    state.usb.write("oc1.CMO.~new", b"half of a new one")
    machine = power_on()
    profile = open_profile_page(machine)
    keep_picture("utilities_768_profile_mended", profile)

    def names():
        return sorted(name.lower() for name in state.usb.names() if ".cmo" in name.lower())

    machine.wait_until(lambda: names() == ["oc1.cmo"], "oc1.CMO alone on the stick")
    assert state.usb.read("oc1.CMO") == old
    # The file is in the list, and loading it reads the old bytes: this one is not a profile.
    press(machine, "ret", WHOLE)
    keep_picture("utilities_768_profile_mended_load", answer(machine, "ret", profile))


def test_a_stick_pulled_while_a_profile_is_saved_over_another_keeps_one_of_them_whole(
    power_on, state, keep_picture
):
    old = b"an older profile"
    state.usb.write("GOOD.CMO", old)
    machine = power_on()
    profile = open_profile_page(machine)
    press(machine, "f2", WHOLE)
    type_text(machine, "good")
    before = machine.screen()
    machine.press("ret")
    # Into the save, as a hand would pull it; how far the save got varies from run to run.
    time.sleep(PULL_AFTER_SECONDS)
    machine.qmp.call("device_del", id="usb-device")
    keep_picture("utilities_768_profile_pulled_message", question(machine, before, profile))
    pulled = page_shown(machine, "ret")
    keep_picture("utilities_768_profile_pulled_page", pulled)

    def profiles():
        return [name for name in state.usb.names() if ".cmo" in name.lower()]

    # What the cut left is mended by the next opening: the page's, once the stick is back.
    plug_stick(machine, state.usb.path, "again")
    back = machine.wait_for_screen(
        lambda now: differs(pulled, now, area(now, FOLDER_CARD)), "the stick back in the list"
    )
    keep_picture("utilities_768_profile_pulled_back", machine.settled_screen(area(back, PAGE)))
    machine.wait_until(lambda: len(profiles()) == 1, "one profile alone on the stick")
    (name,) = profiles()
    assert name.lower() == "good.cmo"
    kept = state.usb.read(name)
    checksum = struct.unpack_from("<I", kept, PROFILE_CHECKSUM)[0] if len(kept) > TWEAKER else None
    assert kept == old or checksum == zlib.crc32(kept[TWEAKER:])


# The lists of the pages that browse folders.
DRIVE_CARD = (24, 288, 304, 612)
FOLDER_CARD = (336, 288, 984, 612)


def test_the_profile_page_follows_a_stick_that_is_pulled_and_plugged_back(
    power_on, state, keep_picture
):
    state.usb.write("oc1.CMO", b"a profile")
    machine = power_on()
    shown = open_profile_page(machine)

    machine.qmp.call("device_del", id="usb-device")
    # The page looks for volumes under a note when one comes or goes.
    pulled = page_where(
        machine, lambda now: differs(shown, now, area(now, DRIVE_CARD)), "the stick gone"
    )
    keep_picture("utilities_768_profile_stick_pulled", pulled)

    plug_stick(machine, state.usb.path, "again")
    back = page_where(
        machine, lambda now: differs(pulled, now, area(now, DRIVE_CARD)), "the stick back"
    )
    keep_picture("utilities_768_profile_stick_back", back)
    # The stick comes back under the number of its new place among the volumes, with its file.
    assert differs(pulled, back, area(back, FOLDER_CARD))


def test_the_flash_page_opened_without_any_volume_offers_a_stick_plugged_later(
    power_on, state, keep_picture, tmp_path
):
    # The stick to be plugged later, and no file system on the disks or on the stick that is in.
    state.usb.write("NEW.CAP", b"a capsule")
    later = tmp_path / "later.img"
    shutil.copyfile(state.usb.path, later)
    for disk in (state.sata, state.nvme, state.usb):
        disk.path.write_bytes(bytes(disk.path.stat().st_size))
    machine = power_on()
    enter_setup(machine)
    for _ in range(TABS_TO_TOOL):
        next_tab(machine)
    press(machine, "ret", WHOLE)
    press(machine, "ret", WHOLE)
    empty = page_shown(machine, "ret")
    keep_picture("utilities_768_flash_without_volumes", empty)

    plug_stick(machine, later, "later")
    plugged = machine.wait_for_screen(
        lambda now: differs(empty, now, area(now, DRIVE_CARD))
        and differs(empty, now, area(now, FOLDER_CARD)),
        "the stick and its file on the page",
    )
    plugged = machine.settled_screen(area(plugged, PAGE))
    keep_picture("utilities_768_flash_stick_plugged", plugged)
    # Its capsule is chosen as any other: the page asks whether to read it.
    keep_picture("utilities_768_flash_plugged_read", answer(machine, "ret", plugged))
