"""A SATA disk from which real loaders boot a real Linux kernel, and what that kernel reports.

The disk holds two FAT partitions: systemd-boot on the first, GRUB on the second, each the
removable-media loader of its partition, and each starting the same Debian kernel with a small
busybox initramfs. That initramfs prints what the kernel was handed (its command line, the ACPI
tables, the boot graphics record and its picture) to the second serial port, and powers off.

The packages are Debian's own, fetched with apt-get download and unpacked under build/real-disk/
once; nothing is installed on the host.
"""

import base64
import fcntl
import gzip
import os
import re
import shutil
import struct
import subprocess
import tarfile
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path, PurePosixPath

from kesto_machine import ROOT, MachineError
from kesto_machine.machine import POLL_SECONDS, host_slowness
from kesto_machine.state import DEFAULT_LOADER, PARTITION_TYPE_EFI, SECTOR, Disk

CACHE = ROOT / "build" / "real-disk"
PACKAGE_GROUP = "disk"
KERNEL_PACKAGE = "linux-image-amd64"

DISK_SIZE = 128 << 20
PARTITION_SIZE = 63 << 20
PARTITION_STARTS = (1 << 20, 64 << 20)
LOADERS = ("systemd-boot", "grub")
SERIAL_CONSOLE = "ttyS1"
REPORT_END = "report: end"
KERNEL_PANIC = "Kernel panic"
# A kernel started by software emulation on a busy host may take minutes.
KERNEL_PATIENCE_SECONDS = 600

INIT = """#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
echo "report: begin"
echo "report: cmdline $(cat /proc/cmdline)"
echo "report: tables $(ls /sys/firmware/acpi/tables | tr '\\n' ' ')"
for table in /sys/firmware/acpi/tables/BGRT*; do
  [ -f "$table" ] && echo "report: table $(basename "$table") $(base64 -w 0 "$table")"
done
if [ -d /sys/firmware/acpi/bgrt ]; then
  for name in status type version xoffset yoffset; do
    echo "report: bgrt $name $(cat /sys/firmware/acpi/bgrt/$name)"
  done
  echo "report: image $(base64 -w 0 /sys/firmware/acpi/bgrt/image)"
fi
dmesg | grep -i bgrt | sed 's/^/report: dmesg /'
echo "report: end"
poweroff -f
"""


def kernel_options(loader):
    # Software emulation on a busy host can deliver the first timer interrupts too late for the
    # kernel's check of the interrupt controller, which then panics: no_timer_check skips it.
    return f"quiet no_timer_check console={SERIAL_CONSOLE} kesto.loader={loader}"


def loader_files(loader, unpacked):
    """The files of one partition besides the kernel and the initramfs."""
    if loader == "systemd-boot":
        entry = (
            f"title Kesto\nlinux /vmlinuz\ninitrd /initrd.img\noptions {kernel_options(loader)}\n"
        )
        return {
            DEFAULT_LOADER: unpacked["systemd-boot-efi"],
            "loader/loader.conf": b"default kesto.conf\ntimeout 0\n",
            "loader/entries/kesto.conf": entry.encode(),
        }
    script = f"linux /vmlinuz {kernel_options(loader)}\ninitrd /initrd.img\nboot\n"
    # Debian's image looks for its configuration in this folder of its own partition.
    return {DEFAULT_LOADER: unpacked["grub-efi-amd64-bin"], "EFI/debian/grub.cfg": script.encode()}


@dataclass
class Report:
    """What the kernel saw, by the lines of its initramfs."""

    command_line: str = ""
    tables: list = field(default_factory=list)
    bgrt_tables: dict = field(default_factory=dict)
    bgrt: dict = field(default_factory=dict)
    image: bytes = b""
    messages: list = field(default_factory=list)

    @classmethod
    def parse(cls, text):
        report = cls()
        for kind, rest in re.findall(r"^report: (\w+) ?(.*?)\r?$", text, re.M):
            if kind == "cmdline":
                report.command_line = rest
            elif kind == "tables":
                report.tables = rest.split()
            elif kind == "table":
                name, data = rest.split(" ", 1)
                report.bgrt_tables[name] = base64.b64decode(data)
            elif kind == "bgrt":
                name, value = rest.split(" ", 1)
                report.bgrt[name] = int(value)
            elif kind == "image":
                report.image = base64.b64decode(rest)
            elif kind == "dmesg":
                report.messages.append(rest)
        return report

    @property
    def loader(self):
        found = re.search(r"kesto\.loader=(\S+)", self.command_line)
        return found and found[1]


class RealDisk:
    """The disk in a test's state folder, and the serial port that the kernel reports on."""

    def __init__(self, state):
        self.state = state
        self.serial_log = state.folder / "serial.log"

    def create(self, init=INIT, files=None):
        """`init` is the initramfs's script, and `files` ({name: data}) go beside it."""
        unpacked = unpacked_packages()
        ramdisk = initramfs(unpacked["busybox"], init, files or {})
        common = {"vmlinuz": unpacked["kernel"], "initrd.img": ramdisk}
        draft = self.state.sata.path.with_suffix(".new")
        with draft.open("wb") as image:
            entries = b"".join(
                struct.pack(
                    "<4xB3xII", PARTITION_TYPE_EFI, start // SECTOR, PARTITION_SIZE // SECTOR
                )
                for start in PARTITION_STARTS
            )
            image.write(struct.pack("<440x4s2x64sH", b"KRDS", entries.ljust(64, b"\0"), 0xAA55))
            image.truncate(DISK_SIZE)
        for number, (loader, start) in enumerate(zip(LOADERS, PARTITION_STARTS), 1):
            partition = Disk(draft, f"PART{number}", partitioned=False)
            partition.offset = start
            sectors = str(PARTITION_SIZE // SECTOR)
            partition.tool(
                "mformat", "-T", sectors, "-h", "64", "-s", "32", "-v", f"PART{number}", "::"
            )
            for name, data in {**common, **loader_files(loader, unpacked)}.items():
                partition.write(name, data)
        draft.replace(self.state.sata.path)

    def hardware(self):
        """What power_on needs to give the kernel its serial port."""
        self.serial_log.write_text("")
        serial = f"file,id=serial,path={str(self.serial_log).replace(',', ',,')}"
        return {
            "extra_arguments": ["-chardev", serial, "-device", "isa-serial,chardev=serial,index=1"]
        }

    def wait_for_report(self, machine):
        """The report, once the kernel has powered the machine off."""

        def reported():
            text = self.serial_log.read_text(errors="replace")
            if KERNEL_PANIC in text:
                raise MachineError(f"the kernel panicked: {text[text.index(KERNEL_PANIC):][:200]}")
            return REPORT_END in text

        machine.wait_until(reported, "the kernel's report", KERNEL_PATIENCE_SECONDS)
        deadline = time.monotonic() + KERNEL_PATIENCE_SECONDS * host_slowness()
        while machine.is_running:
            if time.monotonic() > deadline:
                raise MachineError("the kernel did not power the machine off")
            time.sleep(POLL_SECONDS)
        return Report.parse(self.serial_log.read_text(errors="replace"))


# The packages


def package_names():
    lines = (ROOT / "tools" / "packages.txt").read_text().splitlines()
    return [
        name for line in lines if line.startswith(f"{PACKAGE_GROUP} ") for name in line.split()[1:]
    ]


def unpacked_packages():
    """The files that the disk is made of, fetched and unpacked once for all tests."""
    CACHE.mkdir(parents=True, exist_ok=True)
    with (CACHE / ".lock").open("w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        files = CACHE / "files"
        if files.exists() and not all((files / name).exists() for name in WANTED):
            shutil.rmtree(files)
        if not files.exists():
            draft = Path(tempfile.mkdtemp(dir=CACHE))
            unpack(download(package_names(), draft), draft / "files")
            (draft / "files").rename(files)
            shutil.rmtree(draft)
    return {path.name: path.read_bytes() for path in files.iterdir()}


def download(names, folder):
    """The package files, the kernel's own image package in place of its metapackage."""
    fetch(names, folder)
    metapackage = next(folder.glob(f"{KERNEL_PACKAGE}_*.deb"))
    depends = run("dpkg-deb", "--field", metapackage, "Depends").decode()
    fetch([re.match(r"\s*([\w.+-]+)", depends)[1]], folder)
    metapackage.unlink()
    return {deb.name.split("_")[0]: deb for deb in folder.glob("*.deb")}


def fetch(names, folder):
    try:
        run("apt-get", "download", *names, cwd=folder)
    except subprocess.CalledProcessError:
        # A new machine may have no package lists yet.
        run("apt-get", "update")
        run("apt-get", "download", *names, cwd=folder)


# What is taken from which package.
WANTED = {
    "systemd-boot-efi": ("systemd-boot-efi", r"usr/lib/systemd/boot/efi/systemd-bootx64\.efi"),
    "grub-efi-amd64-bin": (
        "grub-efi-amd64-bin",
        r"usr/lib/grub/x86_64-efi/monolithic/grubx64\.efi",
    ),
    "busybox": ("busybox-static", r"bin/busybox"),
    "kernel": ("linux-image", r"boot/vmlinuz-.*"),
    # The kernel has it as a module; an initramfs that writes variables loads it.
    "efivarfs.ko": ("linux-image", r"lib/modules/[^/]+/kernel/fs/efivarfs/efivarfs\.ko"),
}


def unpack(debs, files):
    files.mkdir()
    for name, (package, pattern) in WANTED.items():
        deb = next(deb for found, deb in debs.items() if found.startswith(package))
        (files / name).write_bytes(member(deb, pattern))


def member(deb, pattern):
    with subprocess.Popen(["dpkg-deb", "--fsys-tarfile", deb], stdout=subprocess.PIPE) as tar_file:
        with tarfile.open(fileobj=tar_file.stdout, mode="r|") as archive:
            for entry in archive:
                if entry.isfile() and re.fullmatch(rf"\./{pattern}", entry.name):
                    data = archive.extractfile(entry).read()
                    tar_file.kill()
                    return data
    raise FileNotFoundError(f"{pattern} in {deb.name}")


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, capture_output=True, check=True).stdout


# The initramfs


def initramfs(busybox, init=INIT, files=None):
    """A gzip-packed cpio archive in the "newc" form that the kernel unpacks."""
    entries = [
        ("bin", 0o040755, b"", 0),
        ("dev", 0o040755, b"", 0),
        ("dev/console", 0o020600, b"", os.makedev(5, 1)),
        ("proc", 0o040755, b"", 0),
        ("sys", 0o040755, b"", 0),
        ("bin/busybox", 0o100755, busybox, 0),
        ("init", 0o100755, init.encode(), 0),
    ]
    files = files or {}
    folders = sorted({str(PurePosixPath(name).parent) for name in files} - {"."})
    entries += [(folder, 0o040755, b"", 0) for folder in folders]
    entries += [(name, 0o100755, data, 0) for name, data in files.items()]
    archive = b"".join(cpio_entry(number, *entry) for number, entry in enumerate(entries, 1))
    return gzip.compress(archive + cpio_entry(0, "TRAILER!!!", 0, b"", 0), mtime=0)


def cpio_entry(inode, name, mode, data, device):
    encoded = name.encode() + b"\0"
    fields = (inode, mode, 0, 0, 1, 0, len(data), 0, 0)
    fields += (os.major(device), os.minor(device), len(encoded), 0)
    header = b"070701" + b"".join(b"%08X" % value for value in fields)
    return pad(header + encoded) + pad(data)


def pad(data):
    return data + bytes(-len(data) % 4)
