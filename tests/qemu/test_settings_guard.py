"""What Debian's kernel, started from a real disk, can change of the settings through efivarfs."""

import struct
import subprocess

import pytest

from real_disk import RealDisk, unpacked_packages
from test_boot import FOREVER, SETUP, set_passwords, set_timeout, type_line

from kesto_machine import ROOT
from kesto_machine.tour import page_at_rest
from kesto_machine.variables import GLOBAL, STORED_RUNTIME, read_variable, write_variable

OC_SETTINGS = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
SYSTEM_ACCESS = "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"
BOOT_MENU_KEY_DISABLED, SETUP_KEY_HINT = 454, 460
PERFORMANCE_BOOST = 8
BOOT_TO_FIRMWARE_UI = 1
TEXT_POST = 0
WRITER_SOURCE = ROOT / "tests" / "qemu" / "host_side" / "efivar_write.c"
PROMPT = "stage prompt-begins|status 00000001 03051006"

# Replaces three settings with the files beside it, creates SystemAccess when it can, and reports
# on the second serial port what the firmware allowed.
WRITER = """#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
insmod /efivarfs.ko
mount -t efivarfs efivarfs /sys/firmware/efi/efivars || echo "report: no efivarfs"
cd /sys/firmware/efi/efivars
for file in /written/*; do
  name=$(basename "$file")
  if /efivar_write "$name" "$file"; then
    echo "report: wrote $name"
  else
    echo "report: refused $name"
  fi
done
echo "report: end"
poweroff -f
"""


def efivarfs_file(name, vendor, data, attributes=STORED_RUNTIME):
    return f"written/{name}-{vendor.lower()}", struct.pack("<I", attributes) + data


def efivar_writer(folder):
    program = folder / "efivar_write"
    subprocess.run(["gcc", "-static", "-Os", "-o", program, WRITER_SOURCE], check=True)
    return program.read_bytes()


def settings(state):
    return {
        name: read_variable(state.variables, name, vendor)
        for name, vendor in (("Setup", SETUP), ("Timeout", SETUP), ("OcSettings", OC_SETTINGS))
    }


def changed(values):
    setup = bytearray(values["Setup"])
    setup[BOOT_MENU_KEY_DISABLED] ^= 1
    setup[SETUP_KEY_HINT] ^= 1
    oc_settings = bytearray(values["OcSettings"])
    oc_settings[PERFORMANCE_BOOST] = 1
    return {
        "Setup": bytes(setup),
        "Timeout": struct.pack("<H", 7),
        "OcSettings": bytes(oc_settings),
    }


def boot_writer(state, power_on, password, extra_files=None):
    """Boots the kernel once. Gives the settings from before and what it wrote."""
    machine = power_on()
    machine.wait_for(f"{PROMPT}|stage wait-begins")
    machine.power_off()
    before = settings(state)
    assert before["Setup"] and before["OcSettings"]
    written = changed(before)
    files = dict(
        efivarfs_file(name, OC_SETTINGS if name == "OcSettings" else SETUP, data)
        for name, data in written.items()
    )
    files.update(extra_files or {})
    files["efivarfs.ko"] = unpacked_packages()["efivarfs.ko"]
    files["efivar_write"] = efivar_writer(state.folder)
    disk = RealDisk(state)
    disk.create(init=WRITER, files=files)

    # No wait: the board's boot order ends with the disk's loaders.
    machine = power_on(**disk.hardware())
    if password:
        machine.wait_for(PROMPT)
        type_line(machine, password)
    disk.wait_for_report(machine)
    report = disk.serial_log.read_text(errors="replace")
    assert "report: no efivarfs" not in report
    return before, written, report


@pytest.fixture
def no_wait(state):
    set_timeout(state, 0)


def test_an_administrator_password_puts_back_what_linux_wrote(
    state, power_on, keep_picture, no_wait
):
    set_passwords(state, user="ABC", administrator="XYZ", quiet_boot=TEXT_POST)
    before, written, report = boot_writer(state, power_on, "abc")
    assert settings(state) == written, report

    machine = power_on()
    machine.wait_for("settings: 3 put back, 0 failed")
    machine.wait_for(PROMPT)
    type_line(machine, "abc")
    machine.wait_for("stage wait-begins")
    keep_picture("settings-put-back", machine.screen())
    machine.power_off()
    assert settings(state) == before


def test_without_a_password_what_linux_wrote_stays(state, power_on, no_wait):
    _, written, _ = boot_writer(state, power_on, None)
    assert settings(state) == written

    machine = power_on()
    machine.wait_for("stage wait-begins")
    machine.power_off()
    assert "put back" not in machine.log
    assert settings(state) == written


def administrators_page(machine, asked=True):
    """The first page of setup. Unless the boot prompt has `asked` already, setup asks."""
    if asked:
        machine.wait_for(PROMPT)
        type_line(machine, "xyz")
        machine.wait_for("access: level 2 stored: EFI_SUCCESS")
    else:
        machine.wait_for("stage wait-begins")
        machine.press("delete")
    assert "access: level 2 stored: EFI_SUCCESS" in machine.log
    machine.wait_for("stage setup-entry")
    return page_at_rest(machine)


def test_a_system_access_that_linux_made_does_not_lower_the_administrator(
    state, power_on, keep_picture, no_wait
):
    set_passwords(state, administrator="XYZ")
    # Linux also asks for setup at the next start, the standard way.
    extra = dict(
        [
            efivarfs_file("SystemAccess", SYSTEM_ACCESS, b"\x01"),
            efivarfs_file("OsIndications", GLOBAL, struct.pack("<Q", BOOT_TO_FIRMWARE_UI)),
        ]
    )
    _, _, report = boot_writer(state, power_on, None, extra)
    assert read_variable(state.variables, "SystemAccess", SYSTEM_ACCESS) == b"\x01", report

    machine = power_on()
    keep_picture("system-access-from-linux", administrators_page(machine))
    machine.power_off()
    assert read_variable(state.variables, "SystemAccess", SYSTEM_ACCESS) is None


def test_a_stored_system_access_does_not_lower_the_administrator(state, power_on, keep_picture):
    set_timeout(state, FOREVER)
    set_passwords(state, user="ABC", administrator="XYZ")
    write_variable(state.variables, "SystemAccess", b"\x01", SYSTEM_ACCESS, STORED_RUNTIME)
    machine = power_on()
    machine.wait_for(PROMPT)
    type_line(machine, "xyz")
    keep_picture("system-access-stored", administrators_page(machine, asked=False))
    machine.power_off()
    assert read_variable(state.variables, "SystemAccess", SYSTEM_ACCESS) is None
