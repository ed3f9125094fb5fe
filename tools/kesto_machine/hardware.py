"""What the machine is made of, as QEMU's command line."""

import os
import re
from dataclasses import dataclass, field
from pathlib import Path

from kesto_build import volume

from . import FIRMWARE, MachineError
from .state import PLATFORM_CODE, SECURE_PLATFORM_CODE

# The first mode that is 1024 pixels wide: 1024x768 with one adapter, 1024x600 with the other.
TALL_SCREEN = ["-device", "ramfb"]
SHORT_SCREEN = ["-device", "VGA"]
# What the stick reports, as real ones do wherever they are plugged in.
USB_SERIAL = "KESTO-USB-1"
# No packet leaves the machine.
CLOSED_NETWORK = "user,restrict=on"


def kvm_usable():
    """Whether the processor can run the machine itself.

    A /dev/kvm inside a virtual machine without nested virtualisation opens, yet fails on the
    firmware's first instructions; the processor's flags tell the two apart.
    """
    if not os.access("/dev/kvm", os.R_OK | os.W_OK):
        return False
    try:
        flags = Path("/proc/cpuinfo").read_text()
    except OSError:
        return False
    return re.search(r"^flags\s*:.*\b(vmx|svm)\b", flags, re.MULTILINE) is not None


@dataclass
class Hardware:
    screen: list = field(default_factory=lambda: TALL_SCREEN)
    network: str = CLOSED_NETWORK
    # Of the NVMe namespace, in bytes.
    nvme_block_size: int = 512
    drivers: list = field(default_factory=list)
    # Changes the list of the volume's files in place.
    edit_volume: object = None
    # More SATA disks, by the port they are plugged into (1 to 5; the machine's own disk is on 0).
    sata_ports: dict = field(default_factory=dict)
    extra_arguments: list = field(default_factory=list)
    # When set, the USB stick moves no more bytes a second than this, as a slow stick does.
    usb_bytes_per_second: int = None
    # Goes before QEMU's command, for instance to enter a network namespace.
    wrapper: list = field(default_factory=list)
    # When set, the emulated processor runs each instruction in 2**shift nanoseconds of the
    # machine's own time, however fast the host is, and skips the time that it would idle. So its
    # clocks, the time-stamp counter among them, count the work done rather than the host's time.
    instruction_shift: int = None
    # The platform's build that keeps its variable store in system management mode, as secure boot
    # needs; give it a store that holds keys (state.SECURE_PLATFORM_VARIABLES) to have it enforce.
    secure_boot: bool = False
    # The loader application that brings the volume in, in place of the one built; a platform that
    # enforces signatures runs only a signed one.
    loader: Path = None

    def volume_file(self, state):
        built = FIRMWARE / "KestoSetup.fv"
        if not built.exists():
            raise MachineError("nothing is built yet; run ./run without --no-build")
        if not self.drivers and not self.edit_volume:
            return built
        files = volume.read_list(FIRMWARE / "volume.txt")
        try:
            files += [volume.driver_file(Path(driver)) for driver in self.drivers]
        except (OSError, ValueError) as error:
            raise MachineError(f"cannot add a driver: {error}") from None
        if self.edit_volume:
            self.edit_volume(files)
        custom = state.folder / "volume.fv"
        custom.write_bytes(volume.pack_volume(files))
        return custom

    def command(self, state):
        """QEMU's command line, without a display or a control socket."""
        code = SECURE_PLATFORM_CODE if self.secure_boot else PLATFORM_CODE
        options = [
            ("-machine", "q35,smm=on" if self.secure_boot else "q35"),
            *(
                [("-global", "driver=cfi.pflash01,property=secure,value=on")]
                if self.secure_boot
                else []
            ),
            *([("-accel", "kvm")] if kvm_usable() and self.instruction_shift is None else []),
            ("-accel", "tcg"),
            *(
                [("-icount", f"shift={self.instruction_shift},sleep=off")]
                if self.instruction_shift is not None
                else []
            ),
            ("-cpu", "EPYC,check=off"),
            ("-m", "512"),
            ("-name", "Kesto Setup"),
            ("-drive", f"if=pflash,format=raw,readonly=on,file={code}"),
            ("-drive", f"if=pflash,format=raw,file={escaped(state.variables)}"),
            ("-kernel", self.loader or FIRMWARE / "KestoLoader.efi"),
            ("-fw_cfg", f"name=opt/kesto/volume,file={escaped(self.volume_file(state))}"),
            ("-chardev", f"file,id=log,path={escaped(state.log)}"),
            ("-device", "isa-debugcon,iobase=0xe9,chardev=log"),
            ("-device", "qemu-xhci"),
            ("-device", "usb-tablet"),
            *drive(
                "usb",
                state.usb,
                f"usb-storage,removable=on,serial={USB_SERIAL}",
                self.usb_bytes_per_second,
            ),
            *drive("nvme", state.nvme, nvme_device(self.nvme_block_size)),
            *sata_drive(0, state.sata),
            *(
                option
                for port, disk in sorted(self.sata_ports.items())
                for option in sata_drive(port, disk)
            ),
            ("-netdev", f"{self.network},id=net"),
            ("-device", "virtio-net-pci,netdev=net,romfile="),
        ]
        words = [str(word) for option in options for word in option]
        return [
            *self.wrapper,
            "qemu-system-x86_64",
            "-nodefaults",
            *words,
            *self.screen,
            *self.extra_arguments,
        ]


def escaped(path):
    return str(path).replace(",", ",,")


def nvme_device(block_size):
    sizes = f"logical_block_size={block_size},physical_block_size={block_size}"
    return f"nvme,serial=KESTO-NVME-1,{sizes}"


def sata_drive(port, disk):
    name = "sata" if port == 0 else f"sata{port}"
    serial = f",serial={disk.serial}" if disk.serial else ""
    device = f"ide-hd,bus=ide.{port},model=Kesto SATA Disk{serial},rotation_rate=1"
    return drive(name, disk, device)


def drive(name, disk, device, bytes_per_second=None):
    throttle = f",throttling.bps-total={bytes_per_second}" if bytes_per_second else ""
    return [
        ("-drive", f"if=none,id={name},format=raw,file={escaped(disk.path)}{throttle}"),
        ("-device", f"{device},drive={name},id={name}-device"),
    ]
