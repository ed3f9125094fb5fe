"""Boot options on the real variable store and the real disks."""

import re

from kesto_machine import FIRMWARE
from kesto_machine.state import DEFAULT_LOADER, DISK_SIZE, SECTOR

USB = "UEFI: USB Flash Drive, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
NVME = "UEFI: NVMe Drive, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
SATA = "UEFI: SATA Disk, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "


def entries(machine):
    found = re.findall(r"debug entry \[(.*)\] active (\d)", machine.state.log.read_text())
    return {name: active == "1" for name, active in found}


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
