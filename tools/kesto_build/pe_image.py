"""Converts a linked ELF image to a UEFI driver or application, with an optional HII resource."""

import argparse
import struct
import sys
from dataclasses import dataclass
from pathlib import Path

PAGE = 0x1000
SUBSYSTEM_APPLICATION = 10
SUBSYSTEM_BOOT_SERVICE_DRIVER = 11
RESOURCE_DIRECTORY = 2
RELOCATION_DIRECTORY = 5

CODE = 0x60000020
READ_ONLY = 0x40000040
WRITABLE = 0xC0000040
KEPT_SECTIONS = {".text": CODE, ".data": WRITABLE, ".rela": READ_ONLY}

R_X86_64_NONE = 0
R_X86_64_RELATIVE = 8

# The start-up code relocates the image. This block of two no-op entries only tells the firmware
# that the image may be loaded at any address.
EMPTY_RELOCATIONS = struct.pack("<IIHH", PAGE, 12, 0, 0)


@dataclass
class Section:
    name: str
    address: int
    data: bytes
    flags: int

    @property
    def end(self):
        return self.address + len(self.data) + -len(self.data) % PAGE


def read_elf(elf):
    """The entry address and the sections that go into the image."""
    entry, _, table = struct.unpack_from("<QQQ", elf, 24)
    entry_size, count, names_index = struct.unpack_from("<HHH", elf, 58)
    headers = [struct.unpack_from("<IIQQQQ", elf, table + i * entry_size) for i in range(count)]
    names = elf[headers[names_index][4] :]
    sections = []
    for name_offset, _, _, address, offset, size in headers:
        name = names[name_offset : names.index(0, name_offset)].decode()
        if name in KEPT_SECTIONS and size:
            sections.append(
                Section(name, address, elf[offset : offset + size], KEPT_SECTIONS[name])
            )
    return entry, sections


def check_relocations(sections):
    for section in (section for section in sections if section.name == ".rela"):
        for address, kind, _ in struct.iter_unpack("<QQq", section.data):
            if kind not in (R_X86_64_NONE, R_X86_64_RELATIVE):
                sys.exit(f"the start-up code cannot apply relocation {kind:#x} at {address:#x}")


def hii_resource(package_list, address):
    """A resource tree of type "HII", name 1 and a neutral language, whose leaf is the list."""
    indirect = 0x80000000
    level, leaf, name, data = 24, 72, 88, 96

    def directory(named, key, target):
        return struct.pack("<12xHHII", named, 1 - named, key, target)

    return (
        directory(1, indirect | name, indirect | level)
        + directory(0, 1, indirect | 2 * level)
        + directory(0, 0, leaf)
        + struct.pack("<II8x", address + data, len(package_list))
        + struct.pack("<H6s", 3, "HII".encode("utf-16-le"))
        + package_list
    )


def headers(entry, sections, subsystem):
    directories = [(0, 0)] * 16
    for section in sections:
        index = {".rsrc": RESOURCE_DIRECTORY, ".reloc": RELOCATION_DIRECTORY}.get(section.name)
        if index:
            directories[index] = (section.address, len(section.data))
    code = sections[0]
    optional = (
        struct.pack("<H2xI8xII", 0x20B, code.end - code.address, entry, code.address)
        + struct.pack("<QII16xII4xH", 0, PAGE, PAGE, sections[-1].end, PAGE, subsystem)
        + struct.pack("<38xI", len(directories))
        + b"".join(struct.pack("<II", *directory) for directory in directories)
    )
    table = b"".join(
        struct.pack(
            "<8sIIII12xI",
            s.name.encode(),
            len(s.data),
            s.address,
            s.end - s.address,
            s.address,
            s.flags,
        )
        for s in sections
    )
    dos = struct.pack("<2s58xI", b"MZ", 64)
    coff = struct.pack("<4sHH12xHH", b"PE", 0x8664, len(sections), len(optional), 0x22)
    return dos + coff + optional + table


def convert(elf, subsystem, package_list=None):
    entry, sections = read_elf(elf)
    check_relocations(sections)
    if package_list:
        address = sections[-1].end
        sections.append(Section(".rsrc", address, hii_resource(package_list, address), READ_ONLY))
    sections.append(Section(".reloc", sections[-1].end, EMPTY_RELOCATIONS, READ_ONLY))

    # File offsets equal addresses.
    image = headers(entry, sections, subsystem)
    for section in sections:
        image = image.ljust(section.address, b"\0") + section.data
    return image.ljust(sections[-1].end, b"\0")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("elf", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--application", action="store_true")
    parser.add_argument("--hii", type=Path, help="a package list")
    options = parser.parse_args()
    subsystem = SUBSYSTEM_APPLICATION if options.application else SUBSYSTEM_BOOT_SERVICE_DRIVER
    package_list = options.hii.read_bytes() if options.hii else None
    options.output.write_bytes(convert(options.elf.read_bytes(), subsystem, package_list))


if __name__ == "__main__":
    main()
