"""Boot options on the real variable store and the real disks."""

import re

from kesto_machine import FIRMWARE
from kesto_machine.state import DEFAULT_LOADER, DISK_SIZE, SECTOR
from kesto_machine.tour import PAGE, TAB_STRIP, enter_setup, page_at_rest, place, press
from kesto_machine.variables import GLOBAL, read_variable, read_variables

BOOT_TAB = (520, 120)
# Fast Boot, the Boot tab's first row, goes one way with + and back with -.
FAST_BOOT_CHANGES = (("shift+equal", "[Enabled]->[Disabled]"), ("minus", "[Disabled]->[Enabled]"))

USB = "UEFI: USB Flash Drive, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
NVME = "UEFI: NVMe Drive, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
SATA = "UEFI: SATA Disk, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "


def entries(machine):
    found = re.findall(r"debug entry \[(.*)\] active (\d)", machine.state.log.read_text())
    return {name: active == "1" for name, active in found}


def stored_options(state):
    """Every Boot#### of the variable store, with its bytes."""
    return {
        name: data
        for (name, vendor), data in read_variables(state.variables).items()
        if vendor == GLOBAL and re.fullmatch(r"Boot[0-9A-F]{4}", name)
    }


def test_saves_and_their_resets_add_no_boot_option(state, power_on):
    machine = power_on()
    machine.wait_for("board: boot flow")
    options = stored_options(state)
    for cycle in range(10):
        enter_setup(machine)
        machine.click(*place(machine.screen(), BOOT_TAB))
        page_at_rest(machine)
        key, change = FAST_BOOT_CHANGES[cycle % 2]
        press(machine, "ret", PAGE)
        press(machine, key, PAGE)
        press(machine, "f10", TAB_STRIP)
        machine.press("ret")
        # Past the platform's boot manager and the board's, which would have added any option.
        machine.wait_for("board: boot flow")
        saved = read_variable(state.variables, "BiosEventLog").decode("utf-16-le")
        assert f"Fast Boot {change}" in saved, cycle
    machine.power_off()
    after = stored_options(state)
    assert sorted(after) == sorted(options)
    assert after == options, "an option's bytes changed"


def test_indirect_paths_boot_and_edits_outlast_a_reboot(state, power_on):
    for disk in (state.usb, state.nvme):
        disk.write(DEFAULT_LOADER, (FIRMWARE / "tests" / "option_editor.efi").read_bytes())
    machine = power_on("option_editor")
    machine.wait_for(f"drive of {DISK_SIZE // SECTOR} sectors")
    machine.wait_for("started by class from usb 1")
    machine.wait_for("started by partition from usb 0")
    machine.wait_for("stage after-save")
    assert "not saved" not in state.log.read_text()
    machine.wait_for("saved 1")
    assert entries(machine)[USB]

    machine = power_on("option_editor")
    machine.wait_for("legacy boot of device .*: boot sector found")
    machine.wait_for("legacy EFI_LOAD_ERROR")
    after = entries(machine)
    assert USB not in after
    assert not after[NVME]
    assert after[SATA] and after["NVMe Drive  (64MB)  "]
