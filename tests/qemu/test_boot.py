"""From power-on to a loader, on real firmware and real disks."""

import hashlib
import re
import struct
import subprocess
import time
import zlib

import pytest
from PIL import Image, ImageChops

from kesto_build.volume import SECTION_RAW
from kesto_machine import FIRMWARE
from kesto_machine.machine import host_slowness
from kesto_machine.state import DEFAULT_LOADER, SAMPLE_LOADER
from kesto_machine.tour import ACCENT, ACCENT_TOLERANCE
from kesto_machine.variables import STORED, read_variable, read_variables, write_variable

SETUP = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
PASSWORDS = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOARD = "A4D19C63-72E8-4B50-B3A9-06F5C81D7E24"
FOREVER = 0xFFFF
SCAN_F5 = 0x0F
TEAL = (34, 195, 182)
# The board's POST progress bar, and the driver's hint at the bottom of the screen.
BAR_WIDTH, BAR_HEIGHT, BAR_DISTANCE_FROM_BOTTOM = 300, 8, 110
HINT_HEIGHT = 60 + 19
NAMES = {"usb": "QEMU USB HARDDRIVE", "nvme": "QEMU NVMe Ctrl", "sata": "Kesto SATA Disk"}


def set_timeout(state, seconds):
    write_variable(state.variables, "Timeout", struct.pack("<H", seconds), SETUP)


def set_passwords(state, user="", administrator="", quiet_boot=2):
    fields = (text.encode("utf-16-le") for text in (user, administrator))
    write_variable(
        state.variables,
        "VexaQuarnSetup",
        struct.pack("40s40sB", *fields, quiet_boot),
        PASSWORDS,
        STORED,
    )


def put_returning_loaders(state):
    for disk in state.disks:
        disk.write(DEFAULT_LOADER, (FIRMWARE / "tests" / "returning_loader.efi").read_bytes())


def discover_options(state, power_on):
    """Boots once, so that the board makes its options, and returns their numbers by drive."""
    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.power_off()
    options = {
        name: data
        for (name, _), data in read_variables(state.variables).items()
        if re.fullmatch("Boot[0-9A-F]{4}", name)
    }
    return {
        drive: int(name[4:], 16)
        for drive, text in NAMES.items()
        for name, data in options.items()
        if f"UEFI: {text}".encode("utf-16-le") in data
    }


# The boot menu's chosen row is filled with the accent over most of the dialog's width.
CHOSEN_ROW_WIDTH = 300


def chosen_row(picture):
    """The top of the boot menu's chosen row, or None while no row is chosen on the screen."""
    distance = ImageChops.difference(picture, Image.new("RGB", picture.size, ACCENT)).convert("L")
    accent = distance.point(lambda value: 255 if value <= ACCENT_TOLERANCE else 0)
    for y in range(picture.height):
        extent = accent.crop((0, y, picture.width, y + 1)).getbbox()
        if extent and extent[2] - extent[0] >= CHOSEN_ROW_WIDTH:
            return y
    return None


def pixels_like(picture, colour, tolerance=24):
    return sum(
        count
        for count, found in picture.getcolors(1 << 24)
        if all(abs(a - b) <= tolerance for a, b in zip(found, colour))
    )


def type_line(machine, text):
    for key in (*machine.keys_for(text), "enter"):
        before = machine.settled_screen(still_seconds=0.1)
        machine.press(key)
        machine.wait_for_change(before)


# One of them counts down first.
@pytest.mark.parametrize("drive, timeout", [("usb", 2), ("nvme", 0), ("sata", 0)])
def test_a_real_loader_takes_the_machine_over(state, power_on, keep_picture, drive, timeout):
    state.sata.create()
    getattr(state, drive).write(DEFAULT_LOADER, SAMPLE_LOADER.read_bytes())
    set_timeout(state, timeout)
    machine = power_on()
    machine.wait_for("stage wait-begins")
    started = time.monotonic()
    machine.wait_for("stage wait-ends")
    # The countdown runs on the machine's timer, which keeps the host's time; the drawing around
    # it takes the longer the busier the host is.
    assert timeout * 0.8 <= time.monotonic() - started <= timeout + 5 * host_slowness()
    machine.wait_for("stage before-boot")
    machine.wait_for("exit boot services")
    memory_test_blue = (0, 0, 170)
    keep_picture(
        f"loader-{drive}",
        machine.wait_for_screen(lambda now: pixels_like(now, memory_test_blue) > 50_000),
    )


def test_hot_key_then_boot_next_then_boot_order(state, power_on):
    put_returning_loaders(state)
    set_timeout(state, FOREVER)
    numbers = discover_options(state, power_on)
    order = [numbers[drive] for drive in ("nvme", "sata", "usb")]
    write_variable(state.variables, "BootOrder", struct.pack("<3H", *order))
    write_variable(state.variables, "BootNext", struct.pack("<H", numbers["sata"]))
    crc = zlib.crc32(read_variable(state.variables, f"Boot{numbers['usb']:04X}"))
    write_variable(
        state.variables, "Key0007", struct.pack("<IIHHH", 1 << 30, crc, numbers["usb"], SCAN_F5, 0)
    )

    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.press("f5")
    booted = [machine.wait_for(r"loader on (\w+)")[1] for _ in range(5)]
    assert booted == ["usb", "sata", "nvme", "sata", "usb"]
    assert read_variable(state.variables, "BootNext") is None


def test_tab_leaves_the_logo_for_the_sign_on_text(state, power_on, keep_picture):
    set_timeout(state, FOREVER)
    machine = power_on()
    machine.wait_for("stage wait-begins")
    logo = machine.settled_screen()
    keep_picture("post-logo", logo)
    machine.press("tab")
    machine.wait_for_change(logo)
    light_grey = (152, 152, 152)
    text = machine.wait_for_screen(
        lambda now: pixels_like(now.crop((0, 0, now.width, 260)), light_grey) > 1000
    )
    keep_picture("post-text", machine.settled_screen())

    top = (0, 0, text.width, text.height // 5)
    assert pixels_like(logo, TEAL) > 500 and not pixels_like(logo.crop(top), TEAL)
    assert pixels_like(text, TEAL) == pixels_like(text.crop(top), TEAL) > 100


def palette_logo(width, height, options, written_as):
    """Smooth hues as ImageMagick writes them into a palette bitmap, and its own reading of them."""
    down = Image.linear_gradient("L")
    across = down.transpose(Image.Transpose.ROTATE_90)
    bands = (across, down, Image.radial_gradient("L"))
    source = Image.merge("RGB", [band.resize((width, height)) for band in bands])
    ppm = b"P6 %d %d 255\n" % source.size + source.tobytes()

    def convert(*arguments, data):
        command = ["/usr/bin/convert", *arguments]
        return subprocess.run(command, input=data, capture_output=True, check=True).stdout

    bmp = convert("ppm:-", *options.split(), "-type", "Palette", f"{written_as}:-", data=ppm)
    pixels = convert("bmp:-", "-depth", "8", "rgb:-", data=bmp)
    return bmp, Image.frombytes("RGB", (width, height), pixels)


def replace_logo(bmp):
    def edit(files):
        next(file for file in files if file.name == "Logo").sections = [(SECTION_RAW, bmp)]

    return edit


# A small logo sits a little above the middle; one larger than the screen asks for a closer mode,
# and the progress bar, placed by the board before, lies where the board places it on that screen.
@pytest.mark.parametrize(
    "size, options, written_as, header, bits",
    [
        ((300, 180), "-colors 2", "BMP3", 40, 1),
        ((320, 200), "-colors 12 -intent undefined", "BMP", 108, 4),
        ((1024, 768), "-colors 200 -compress none", "BMP", 124, 8),
    ],
    ids=["1-bit", "4-bit", "8-bit"],
)
def test_palette_logos_are_drawn_as_written(
    state, power_on, keep_picture, size, options, written_as, header, bits
):
    bmp, expected = palette_logo(*size, options, written_as)
    assert struct.unpack_from("<I", bmp, 14)[0] == header
    assert struct.unpack_from("<H", bmp, 28)[0] == bits
    set_timeout(state, 60)
    set_passwords(state, quiet_boot=1)
    machine = power_on(edit_volume=replace_logo(bmp))
    machine.wait_for("stage wait-begins")
    screen = machine.settled_screen()
    keep_picture(f"post-logo-{bits}-bit", screen)

    width, height = screen.size
    logo_width, logo_height = size
    small = logo_width <= width * 2 // 5 and logo_height <= height * 2 // 5
    left = (width - logo_width) // 2
    top = height * 382 // 1000 - logo_height // 2 if small else (height - logo_height) // 2
    # Above the setup key hint, the picture is exactly as ImageMagick reads it, but for the bar.
    rows = min(logo_height, height - HINT_HEIGHT - top)
    drawn = screen.crop((left, top, left + logo_width, top + rows))
    differs = ImageChops.difference(drawn, expected.crop((0, 0, logo_width, rows))).getbbox()
    if small:
        assert differs is None
    else:
        assert (width, height) == size
        bar_left = (width - BAR_WIDTH) // 2
        bar = (differs[0], differs[1], differs[2], differs[3] - differs[1])
        bar_top = height - BAR_DISTANCE_FROM_BOTTOM
        assert bar == (bar_left, bar_top, bar_left + BAR_WIDTH, BAR_HEIGHT)


def test_boot_and_drive_passwords_open_the_way_and_give_the_logo_back(
    state, power_on, keep_picture
):
    set_timeout(state, FOREVER)
    machine = power_on()
    machine.wait_for("stage wait-begins")
    logo = machine.settled_screen()
    machine.power_off()

    set_passwords(state, user="ABC", administrator="XYZ")
    digests = hashlib.sha256(b"DISK".ljust(32, b"\0")).digest() + bytes(32)
    write_variable(state.variables, "SataDiskPasswords", digests, BOARD, STORED)
    machine = power_on()
    machine.wait_for("stage prompt-begins|status 00000001 03051006")
    machine.wait_for_screen(lambda now: pixels_like(now, (0, 0, 152)) > 5000)
    keep_picture("password-prompt", machine.settled_screen())
    type_line(machine, "no")
    keep_picture("password-wrong", machine.settled_screen())
    type_line(machine, "")
    type_line(machine, "abc")
    machine.wait_for_screen(lambda now: pixels_like(now, (0, 0, 152)) > 25000)
    keep_picture("password-drive", machine.settled_screen())
    type_line(machine, "disk")
    machine.wait_for("drive: unlock: EFI_SUCCESS")
    machine.wait_for("stage wait-begins")
    assert "stage user-accepted" in machine.log
    assert machine.settled_screen() == logo


def test_three_wrong_drive_passwords_leave_the_drive_locked_and_the_boot_goes_on(
    state, power_on, keep_picture
):
    set_timeout(state, FOREVER)
    digests = hashlib.sha256(b"DISK".ljust(32, b"\0")).digest() + bytes(32)
    write_variable(state.variables, "SataDiskPasswords", digests, BOARD, STORED)
    machine = power_on()
    machine.wait_for_screen(lambda now: pixels_like(now, (0, 0, 152)) > 5000)
    for attempt in range(3):
        type_line(machine, f"wrong{attempt}")
        machine.wait_for("drive: unlock: (?!EFI_SUCCESS)")
        keep_picture(f"drive-password-wrong-{attempt}", machine.settled_screen())
        if attempt < 2:
            type_line(machine, "")
    type_line(machine, "")
    machine.wait_for("status 80000002 03051004")
    machine.wait_for("stage wait-begins")
    assert len(re.findall("drive: unlock: ", machine.log)) == 3


def test_the_text_screen_is_whole_again_after_the_boot_password(state, power_on, keep_picture):
    set_timeout(state, FOREVER)
    set_passwords(state, user="ABC", quiet_boot=0)
    machine = power_on()
    machine.wait_for("stage prompt-begins|status 00000001 03051006")
    machine.wait_for_screen(lambda now: pixels_like(now, (0, 0, 152)) > 5000)
    type_line(machine, "abc")
    machine.wait_for("stage wait-begins")
    text = machine.settled_screen(still_seconds=1)
    keep_picture("password-then-text", text)
    top = (0, 0, text.width, text.height // 5)
    assert pixels_like(text.crop(top), TEAL) > 100
    assert pixels_like(text, (152, 152, 152)) > 1000


def test_without_its_setup_data_the_driver_leaves_nothing_behind(power_on):
    def remove_setup_data(files):
        driver = next(file for file in files if file.name == "KestoSetup")
        driver.sections.pop()

    machine = power_on(edit_volume=remove_setup_data)
    machine.wait_for("board: no setup driver")


def test_f8_boots_the_picked_entry_and_then_the_others(state, power_on, keep_picture):
    put_returning_loaders(state)
    set_timeout(state, FOREVER)
    numbers = discover_options(state, power_on)
    order = [numbers[drive] for drive in ("usb", "nvme", "sata")]
    write_variable(state.variables, "BootOrder", struct.pack("<3H", *order))

    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.press("f8")
    # The menu, and then the row that Down chose: a key that comes while the menu is still being
    # drawn is dropped.
    machine.wait_for_screen(lambda now: chosen_row(now) is not None, "the boot menu")
    menu = machine.settled_screen()
    keep_picture("boot-menu", menu)
    row = chosen_row(menu)
    machine.press("down")
    machine.wait_for_screen(lambda now: (chosen_row(now) or 0) > row, "the next row chosen")
    machine.press("enter")
    booted = [machine.wait_for(r"loader on (\w+)")[1] for _ in range(3)]
    assert booted == ["nvme", "usb", "sata"]


def test_without_a_display_the_setup_key_is_answered_on_the_serial_console(state, power_on):
    set_timeout(state, FOREVER)
    serial = state.folder / "serial.log"
    serial.write_bytes(b"")
    machine = power_on(screen=[], extra_arguments=["-serial", f"file:{serial}"])
    machine.wait_for("stage wait-begins")
    machine.press("delete")
    answer = "Setup cannot be shown on this console. The boot goes on."
    machine.wait_until(
        lambda: answer in serial.read_text(errors="replace"), "the answer on the console"
    )
    machine.wait_for("stage setup-left")
    machine.wait_for("stage before-boot")
