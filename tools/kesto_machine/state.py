"""The state folder: the variable store and the disks, which persist between runs."""

import fcntl
import os
import shutil
import struct
import subprocess
from pathlib import Path

from . import MachineError

PLATFORM_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.fd")
PLATFORM_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
# The secure-boot build, and a store with the distribution's and Microsoft's keys enrolled.
SECURE_PLATFORM_CODE = Path("/usr/share/OVMF/OVMF_CODE_4M.ms.fd")
SECURE_PLATFORM_VARIABLES = Path("/usr/share/OVMF/OVMF_VARS_4M.ms.fd")
SAMPLE_LOADER = Path("/boot/memtest86+x64.efi")
DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"

SECTOR = 512
SATA_SERIAL = "KESTO-SATA-0"
DISK_SIZE = 64 << 20
PARTITION_START = 1 << 20
PARTITION_TYPE_EFI = 0xEF


class Disk:
    """A disk image with one FAT volume, either in a partition or filling the disk.

    The label doubles as the partition table's signature, so disks with other labels have
    partitions of their own.
    """

    def __init__(self, path, label, partitioned, size=DISK_SIZE, serial=None):
        self.path = path
        self.label = label
        self.offset = PARTITION_START if partitioned else 0
        self.size = size
        # The serial number that the drive reports, as real drives do wherever they are plugged.
        self.serial = serial

    def create(self, files=None):
        """Makes the image under another name first, so that no half-made one is ever used."""
        draft = Disk(self.path.with_suffix(".new"), self.label, self.offset > 0, self.size)
        sectors = (self.size - self.offset) // SECTOR
        with draft.path.open("wb") as image:
            if self.offset:
                entry = struct.pack("<4xB3xII", PARTITION_TYPE_EFI, self.offset // SECTOR, sectors)
                image.write(struct.pack("<440x4s2x64sH", self.label.encode(), entry, 0xAA55))
            image.truncate(self.size)
        draft.tool("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-v", self.label, "::")
        for name, data in (files or {}).items():
            draft.write(name, data)
        draft.path.replace(self.path)

    def tool(self, program, *arguments, data=b"", check=True):
        command = [program, "-i", f"{self.path}@@{self.offset}", *arguments]
        return subprocess.run(command, input=data, capture_output=True, check=check).stdout

    def write(self, name, data):
        for folder in reversed(Path(name).parents[:-1]):
            self.tool("mmd", "-D", "s", f"::/{folder}", check=False)
        self.tool("mcopy", "-o", "-", f"::/{name}", data=data)

    def remove(self, name):
        self.tool("mdel", f"::/{name}")

    def read(self, name):
        return self.tool("mcopy", f"::/{name}", "-")

    def names(self):
        listing = self.tool("mdir", "-/", "-b", "::", check=False).decode()
        return [line.removeprefix("::/") for line in listing.splitlines()]


class State:
    def __init__(self, folder):
        self.folder = Path(folder).resolve()
        self.variables = self.folder / "vars.fd"
        self.log = self.folder / "debug.log"
        self.usb = Disk(self.folder / "usb.img", "USB STICK", partitioned=False)
        self.nvme = Disk(self.folder / "nvme.img", "NVME", partitioned=True)
        self.sata = Disk(self.folder / "sata.img", "SATA", partitioned=True, serial=SATA_SERIAL)
        self.disks = (self.usb, self.nvme, self.sata)
        self._lock = None

    def lock(self):
        """Claims the folder for this process."""
        if self._lock:
            return
        try:
            self.folder.mkdir(parents=True, exist_ok=True)
            self._lock = (self.folder / ".lock").open("w")
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            os.set_inheritable(self._lock.fileno(), True)  # The process may become QEMU.
        except BlockingIOError:
            raise MachineError(f"another machine is running on {self.folder}") from None
        except OSError as error:
            raise MachineError(f"cannot keep state in {self.folder}: {error.strerror}") from None

    def forget(self):
        """Removes the machine's own files, and nothing else that the folder may hold."""
        self.lock()
        for path in (self.variables, self.log, *(disk.path for disk in self.disks)):
            path.unlink(missing_ok=True)

    def prepare(self, stick_files=None):
        """Checks the files that are there, and then makes the missing ones."""
        self.lock()
        self._check()
        if not self.variables.exists():
            shutil.copyfile(PLATFORM_VARIABLES, self.variables)
        contents = {self.usb: stick_files, self.sata: {DEFAULT_LOADER: SAMPLE_LOADER.read_bytes()}}
        for disk in self.disks:
            if not disk.path.exists():
                disk.create(contents.get(disk))

    def _check(self):
        if self.variables.exists() and not is_variable_store(self.variables):
            raise damaged(self.variables, "a variable store of this machine")
        for path in (disk.path for disk in self.disks if disk.path.exists()):
            if not path.is_file() or path.stat().st_size == 0 or path.stat().st_size % SECTOR:
                raise damaged(path, "a disk image")


def is_variable_store(path):
    if not path.is_file() or path.stat().st_size != PLATFORM_VARIABLES.stat().st_size:
        return False
    return path.read_bytes()[40:44] == b"_FVH"


def damaged(path, what):
    return MachineError(f"{path} is not {what}; move it away, or start anew with --fresh")
