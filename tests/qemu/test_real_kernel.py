"""What a real Linux kernel is handed, started by real loaders from a real disk."""

import io
import re
import struct

import pytest
from PIL import Image

from real_disk import LOADERS, RealDisk
from test_boot import FOREVER, chosen_row, set_passwords, set_timeout

from kesto_machine.state import SATA_SERIAL
from kesto_machine.variables import read_variables

LOGO_BY_MONITOR, LOGO, TEXT = 2, 1, 0


def option_names(state):
    names = {}
    for (name, _), data in read_variables(state.variables).items():
        if re.fullmatch("Boot[0-9A-F]{4}", name):
            path_size = struct.unpack_from("<H", data, 4)[0]
            text = data[6 : len(data) - path_size].decode("utf-16-le")
            names[name] = text.rstrip("\0")
    return names


@pytest.fixture
def real_disk(state):
    disk = RealDisk(state)
    disk.create()
    return disk


def test_each_loader_on_one_drive_gets_an_option_of_its_own(state, power_on, real_disk):
    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.power_off()
    sata = sorted(name for name in option_names(state).values() if "SATA" in name)
    assert sata == [
        f"UEFI: Kesto SATA Disk {SATA_SERIAL}, Partition {number}: \\EFI\\BOOT\\BOOTX64.EFI"
        for number in (1, 2)
    ]


# The boot menu lists the options in the order the board found the partitions.
@pytest.mark.parametrize(
    "quiet_boot, loader", [(LOGO_BY_MONITOR, "systemd-boot"), (LOGO, "grub"), (TEXT, "grub")]
)
def test_the_kernel_sees_our_logo_record_or_none(
    state, power_on, keep_picture, real_disk, quiet_boot, loader
):
    set_timeout(state, FOREVER)
    set_passwords(state, quiet_boot=quiet_boot)
    machine = power_on(**real_disk.hardware())
    machine.wait_for("stage wait-begins")
    post = machine.settled_screen()
    machine.press("f8")
    # Each key waits for the menu, and then for the row that the last one chose: a key that comes
    # while the menu is still being drawn, or right behind another, is dropped.
    machine.wait_for_screen(lambda now: chosen_row(now) is not None, "the boot menu")
    menu = machine.settled_screen()
    keep_picture(f"boot-menu-quiet-{quiet_boot}", menu)
    for _ in range(LOADERS.index(loader)):
        row = chosen_row(menu)
        machine.press("down")
        machine.wait_for_screen(lambda now: (chosen_row(now) or 0) > row, "the next row chosen")
        menu = machine.settled_screen()
        assert chosen_row(menu) > row
    machine.press("enter")
    report = real_disk.wait_for_report(machine)

    assert report.loader == loader
    bgrt_tables = [name for name in report.tables if name.startswith("BGRT")]
    if quiet_boot != LOGO_BY_MONITOR:
        assert bgrt_tables == [] and report.bgrt == {}
        return
    assert bgrt_tables == ["BGRT"]
    assert report.bgrt_tables["BGRT"][10:16] == b"VORNEX"
    with Image.open(io.BytesIO(report.image)) as picture:
        left, top = report.bgrt["xoffset"], report.bgrt["yoffset"]
        box = (left, top, left + picture.width, top + picture.height)
        assert picture.width > 100 and picture.height > 50
        assert picture.convert("RGB").tobytes() == post.crop(box).tobytes()
