"""Boot options on the real variable store and the real disks."""

import re
import struct

from kesto_machine import FIRMWARE
from kesto_machine.state import (
    DEFAULT_LOADER,
    DISK_SIZE,
    SAMPLE_LOADER,
    SATA_SERIAL,
    SECTOR,
    Disk,
)
from kesto_machine.machine import differs
from kesto_machine.tour import (
    PAGE,
    area,
    enter_setup,
    page_at_rest,
    answer,
    place,
    press,
    question,
    sight,
)
from kesto_machine.variables import GLOBAL, read_variable, read_variables
from test_boot import FOREVER, chosen_row, set_timeout

BOOT_TAB = (520, 120)
# Fast Boot, the Boot tab's first row, goes one way with + and back with -.
FAST_BOOT_CHANGES = (("shift+equal", "[Enabled]->[Disabled]"), ("minus", "[Disabled]->[Enabled]"))
# The front page's row of tiles: Setup, Exit, Shell, Boot order, Boot now.
TILES = (40, 340, 984, 540)

USB = "UEFI: QEMU USB HARDDRIVE KESTO-USB-1, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
NVME = "UEFI: QEMU NVMe Ctrl KESTO-NVME-1, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
SATA = f"UEFI: Kesto SATA Disk {SATA_SERIAL}, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "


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
        answer(machine, "f10")
        machine.press("ret")
        # Past the platform's boot manager and the board's, which would have added any option.
        machine.wait_for("board: boot flow")
        saved = read_variable(state.variables, "BiosEventLog").decode("utf-16-le")
        assert f"Fast Boot {change}" in saved, cycle
    machine.power_off()
    after = stored_options(state)
    assert sorted(after) == sorted(options)
    assert after == options, "an option's bytes changed"


def test_esc_leads_to_the_front_page_and_on_to_the_boot_order(power_on, keep_picture):
    machine = power_on()
    _, main = enter_setup(machine)
    keep_picture("qemu_front_page_question", answer(machine, "esc"))
    machine.press("ret")
    machine.wait_for("stage after-discard")
    front = machine.wait_for_screen(lambda now: differs(main, now, area(now, TILES)), "tiles")
    front = machine.settled_screen(area(front, TILES))
    keep_picture("qemu_front_page", front)
    for _ in range(3):
        press(machine, "right", TILES)
    keep_picture("qemu_boot_order_page", sight(machine, "ret", PAGE, PAGE))
    assert "stage setup-left" not in machine.log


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


def listed_entries(machine):
    """The boot entries' names as the boot menu lists them, said by the entry_names driver."""
    machine.wait_for("entries listed")
    return re.findall(r"debug entry \[(.*)\]", machine.log)


def two_disks(state):
    """Two SATA disks with the same loader: A of 64MB and B of 128MB."""
    disks = {
        "A": Disk(state.folder / "sata_a.img", "A064", True, 64 << 20, "KESTO-DISK-A"),
        "B": Disk(state.folder / "sata_b.img", "B128", True, 128 << 20, "KESTO-DISK-B"),
    }
    for disk in disks.values():
        disk.create({DEFAULT_LOADER: SAMPLE_LOADER.read_bytes()})
    return disks


def named(entries, serial):
    return [entry for entry in entries if f"Kesto SATA Disk {serial}," in entry]


def test_two_disks_of_one_kind_get_names_of_their_own(state, power_on):
    disks = two_disks(state)
    machine = power_on("entry_names", sata_ports={1: disks["A"], 2: disks["B"]})
    entries = listed_entries(machine)
    assert named(entries, "KESTO-DISK-A") == [
        "UEFI: Kesto SATA Disk KESTO-DISK-A, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
    ]
    assert named(entries, "KESTO-DISK-B") == [
        "UEFI: Kesto SATA Disk KESTO-DISK-B, Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (128MB) "
    ]
    assert len(set(entries)) == len(entries), entries


def extra_drive(name, disk, device):
    """QEMU's arguments for one more drive."""
    return [
        "-drive",
        f"if=none,id={name},format=raw,file={disk.path}",
        "-device",
        f"{device},drive={name}",
    ]


def test_nvme_and_usb_drives_of_one_model_get_names_of_their_own(state, power_on):
    disks = {}
    for name in ("ns1", "ns2", "stick2"):
        disks[name] = Disk(state.folder / f"{name}.img", name.upper(), True, 64 << 20)
        disks[name].create({DEFAULT_LOADER: SAMPLE_LOADER.read_bytes()})
    for disk in (state.usb, state.nvme):
        disk.write(DEFAULT_LOADER, SAMPLE_LOADER.read_bytes())
    arguments = [
        *("-device", "nvme,id=nvme2,serial=KESTO-NVME-2"),
        *extra_drive("ns1", disks["ns1"], "nvme-ns,bus=nvme2,nsid=1"),
        *extra_drive("ns2", disks["ns2"], "nvme-ns,bus=nvme2,nsid=2"),
        *extra_drive("stick2", disks["stick2"], "usb-storage,removable=on,serial=KESTO-USB-2"),
    ]
    entries = listed_entries(power_on("entry_names", extra_arguments=arguments))
    loader = ", Partition 1: \\EFI\\BOOT\\BOOTX64.EFI (64MB) "
    for drive in (
        "QEMU NVMe Ctrl KESTO-NVME-1",
        "QEMU NVMe Ctrl KESTO-NVME-2 NS1",
        "QEMU NVMe Ctrl KESTO-NVME-2 NS2",
        "QEMU USB HARDDRIVE KESTO-USB-1",
        "QEMU USB HARDDRIVE KESTO-USB-2",
    ):
        assert f"UEFI: {drive}{loader}" in entries, entries
    assert len(set(entries)) == len(entries), entries


def test_disks_that_swapped_ports_never_show_each_others_size(state, power_on, keep_picture):
    disks = two_disks(state)
    first = power_on("entry_names", sata_ports={1: disks["A"], 2: disks["B"]})
    before = listed_entries(first)
    assert len(named(before, "KESTO-DISK-A")) == 1, before
    first.power_off()
    set_timeout(state, FOREVER)
    machine = power_on("entry_names", sata_ports={1: disks["B"], 2: disks["A"]})
    entries = listed_entries(machine)
    for serial, size in {"KESTO-DISK-A": "64MB", "KESTO-DISK-B": "128MB"}.items():
        # The option made for the other port names no size, the one the board added for the new
        # place names the disk's own. (This driver has no strings of its own, so "Not present"
        # reads as nothing here; the boot menu's picture shows it.)
        shown = [re.search(r"\(([^()]*)\) $", entry)[1] for entry in named(entries, serial)]
        assert sorted(shown) == sorted([size, ""]), entries
    assert len(set(entries)) == len(entries), entries

    # The boot menu, and the first option that has nothing to start chosen in it.
    machine.wait_for("stage wait-begins")
    machine.press("f8")
    machine.wait_for("stage setup-entry")
    # Each key waits for the menu, and then for the row that the last one chose.
    machine.wait_for_screen(lambda now: chosen_row(now) is not None, "the boot menu")
    menu = machine.settled_screen()
    keep_picture("boot-menu-swapped-disks", menu)
    gone = next(i for i, entry in enumerate(entries) if entry.endswith("() "))
    for _ in range(gone):
        row = chosen_row(menu)
        machine.press("down")
        machine.wait_for_screen(lambda now: (chosen_row(now) or 0) > row, "the next row chosen")
        menu = machine.settled_screen()
    machine.press("ret")
    machine.wait_for("status 80000002 03051002")  # The image did not load.
    told = question(machine, menu)
    keep_picture("boot-menu-option-not-started", told)
    machine.press("ret")
    machine.wait_for_change(told)
    back = machine.settled_screen()
    keep_picture("boot-menu-after-option-not-started", back)
    assert machine.log.count("status 80000002 03051002") == 1, "nothing else was tried"
    # The chosen row kept the focus: Enter tries the same option again, and nothing else.
    machine.press("ret")
    machine.wait_for("status 80000002 03051002")
    machine.wait_for_change(back)
    assert machine.log.count("status 80000002 03051002") == 2
    again = machine.settled_screen()
    keep_picture("boot-menu-option-not-started-again", again)

    # Setup's Boot Override keeps the chosen row too, below the Boot Option rows and Delete.
    machine.press("ret")
    menu = machine.wait_for_change(again)
    for _ in range(len(entries) - gone):
        machine.press("down")
        menu = machine.wait_for_change(menu)
    machine.press("ret")
    page_at_rest(machine)
    machine.click(*place(machine.screen(), BOOT_TAB))
    page = page_at_rest(machine)
    for _ in range(DOWN_TO_FIRST_BOOT_OPTION + len(entries) + 1 + gone):
        page = press(machine, "down", PAGE)
    machine.press("ret")
    machine.wait_for("status 80000002 03051002")
    told = machine.wait_for_change(page)
    machine.press("ret")
    machine.wait_for_change(told)
    keep_picture("boot-override-after-option-not-started", machine.settled_screen())


def boot_order(state):
    data = read_variable(state.variables, "BootOrder", GLOBAL)
    return list(struct.unpack(f"<{len(data) // 2}H", data))


# From Fast Boot: past Next Boot After Power Loss and three links, to the first boot option.
DOWN_TO_FIRST_BOOT_OPTION = 5
FIRST_OPTION_LINE = re.compile(r"Boot Option #1 \[(.+)\]->\[(.+)\]")


def test_a_boot_order_set_on_the_boot_tab_is_reviewed_stored_and_logged(
    state, power_on, keep_picture
):
    for disk in (state.usb, state.nvme):
        disk.write(DEFAULT_LOADER, SAMPLE_LOADER.read_bytes())
    machine = power_on()
    enter_setup(machine)
    before = boot_order(state)
    assert len(before) >= 3, before
    machine.click(*place(machine.screen(), BOOT_TAB))
    page_at_rest(machine)
    for _ in range(DOWN_TO_FIRST_BOOT_OPTION):
        press(machine, "down", PAGE)
    page = press(machine, "shift+equal", PAGE)
    keep_picture("boot_order_row", page)
    machine.press("f10")
    machine.wait_for(re.escape("review: Boot Option #1 ["))
    keep_picture("boot_order_review", question(machine, page))
    lines = re.findall(r"review: (Boot Option #.*)", machine.log)
    first = FIRST_OPTION_LINE.fullmatch(lines[0])
    assert first and first[1] != first[2], lines
    assert "You have not made any changes" not in machine.log

    machine.press("ret")
    machine.wait_for("board: boot flow")
    after = boot_order(state)
    assert after[0] != before[0] and sorted(after) == sorted(before)
    changed = [i + 1 for i in range(len(before)) if before[i] != after[i]]
    assert [int(re.match(r"Boot Option #(\d+)", line)[1]) for line in lines] == changed
    log = read_variable(state.variables, "BiosEventLog").decode("utf-16-le").split("\0")
    assert [line for line in log if line.startswith("Boot Option #")] == lines
