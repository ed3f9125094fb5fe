"""The driver's entry, and the engine's values against the platform's own drivers."""

import re

FREEFORM_SECTION = 0x18


def test_the_driver_replaces_the_platforms_form_browser(power_on):
    machine = power_on("browser_census")
    machine.wait_for("browsers 1 ours 1 post control 1")
    machine.wait_for("SendForm EFI_INVALID_PARAMETER")
    machine.wait_for("BrowserCallback EFI_UNSUPPORTED")


def test_without_its_blob_the_driver_installs_nothing(power_on):
    def remove_blob(files):
        (setup,) = (file for file in files if file.name == "KestoSetup")
        setup.sections = [(kind, data) for kind, data in setup.sections if kind != FREEFORM_SECTION]

    machine = power_on("browser_census", edit_volume=remove_blob)
    machine.wait_for("browsers 1 ours 0 post control 0")
    machine.wait_for("board: no setup driver")


def test_answers_reach_other_drivers_and_survive_a_reset(power_on):
    machine = power_on("foreign_values")
    machine.wait_for("debug left ")
    for line in ("initiator []", "DHCP 0"):
        assert f"debug {line}\n" in machine.log
    assert set(re.findall(r"debug (?:entered|renamed|routed) (\S+)", machine.log)) == {
        "EFI_SUCCESS"
    }
    # The largest store has 17 KB. That of the emulator's own form cannot be read.
    stores = re.findall(r"debug store (\S+) size (\d+) read (\d+)", machine.log)
    assert len(stores) >= 8
    assert {name for name, size, read in stores if size != read} <= {"MainFormState"}

    machine.reset()
    assert machine.wait_for(r"initiator \[(.*)\]")[1] == "iqn.2026-01.test:kesto"
    assert machine.wait_for(r"DHCP (\d)")[1] == "1"
