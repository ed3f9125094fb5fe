"""Packs a firmware volume from a list with one file a line:

    Name GUID section...

A section is raw=FILE, pe32=FILE, freeform=GUID,FILE or depex=GUID,GUID... (all must be installed).
"""

import struct
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

FILE_SYSTEM_2 = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"
HEADER_SIZE = 72
BLOCK_SIZE = 0x1000
# Readable, memory-mapped, erased to ones, aligned to 8 bytes.
VOLUME_ATTRIBUTES = 0x00030C06

FILE_FREEFORM = 0x02
FILE_DRIVER = 0x07
FILE_VOLUME_IMAGE = 0x0B
FILE_STATE_VALID = 0xF8
NO_DATA_CHECKSUM = 0xAA

SECTION_GUID_DEFINED = 0x02
SECTION_PE32 = 0x10
SECTION_DEPEX = 0x13
SECTION_NAME = 0x15
SECTION_VOLUME_IMAGE = 0x17
SECTION_FREEFORM = 0x18
SECTION_RAW = 0x19

DEPEX_PUSH, DEPEX_AND, DEPEX_TRUE, DEPEX_END = b"\x02", b"\x03", b"\x06", b"\x08"


def guid(text):
    return uuid.UUID(text).bytes_le


def size24(size):
    if size >= 0xFFFFFF:
        raise ValueError("a firmware file must be smaller than 16 MiB")
    return size.to_bytes(3, "little")


def join_aligned(pieces, alignment, fill):
    """Pads between the pieces only: the firmware refuses a padded last section."""
    joined = b""
    for piece in pieces:
        joined += fill * (-len(joined) % alignment) + piece
    return joined


def pack_sections(sections):
    packed = (size24(4 + len(data)) + bytes([kind]) + data for kind, data in sections)
    return join_aligned(packed, 4, b"\0")


def depex(protocols):
    if not protocols:
        return DEPEX_TRUE + DEPEX_END
    pushes = b"".join(DEPEX_PUSH + guid(protocol) for protocol in protocols)
    return pushes + DEPEX_AND * (len(protocols) - 1) + DEPEX_END


@dataclass
class File:
    name: str
    guid: str
    sections: list  # of (type, data)
    type: int = FILE_FREEFORM

    def pack(self):
        body = pack_sections([(SECTION_NAME, f"{self.name}\0".encode("utf-16-le")), *self.sections])
        tail = bytes([self.type, 0]) + size24(24 + len(body))
        checksum = -sum(guid(self.guid) + tail) & 0xFF
        checks = bytes([checksum, NO_DATA_CHECKSUM])
        return guid(self.guid) + checks + tail + bytes([FILE_STATE_VALID]) + body


def driver_file(path):
    """Somebody's driver as a file that is dispatched without conditions."""
    image = path.read_bytes()
    if not image.startswith(b"MZ"):
        raise ValueError(f"{path} is not a UEFI driver")
    name_guid = str(uuid.uuid5(uuid.NAMESPACE_OID, str(path.resolve())))
    return File(
        path.stem, name_guid, [(SECTION_DEPEX, depex([])), (SECTION_PE32, image)], FILE_DRIVER
    )


def pack_volume(files):
    body = join_aligned((file.pack() for file in files), 8, b"\xff")
    blocks = (HEADER_SIZE + len(body)) // BLOCK_SIZE + 1

    def header(checksum):
        return struct.pack(
            "<16x16sQ4sIHH3xBII8x",
            guid(FILE_SYSTEM_2),
            blocks * BLOCK_SIZE,
            b"_FVH",
            VOLUME_ATTRIBUTES,
            HEADER_SIZE,
            checksum,
            2,
            blocks,
            BLOCK_SIZE,
        )

    checksum = -sum(struct.unpack(f"<{HEADER_SIZE // 2}H", header(0))) & 0xFFFF
    return (header(checksum) + body).ljust(blocks * BLOCK_SIZE, b"\xff")


def read_section(text, folder):
    kind, _, value = text.partition("=")
    if kind == "depex":
        return SECTION_DEPEX, depex(value.split(",") if value else [])
    if kind == "freeform":
        subtype, _, path = value.partition(",")
        return SECTION_FREEFORM, guid(subtype) + (folder / path).read_bytes()
    if kind in ("raw", "pe32"):
        return SECTION_RAW if kind == "raw" else SECTION_PE32, (folder / value).read_bytes()
    raise ValueError(f"unknown section '{kind}'")


def read_list(path):
    files = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        try:
            name, name_guid, *words = line.split()
            if any(guid(file.guid) == guid(name_guid) for file in files):
                raise ValueError(f"{name_guid} names two files")
            sections = [read_section(word, path.parent) for word in words]
        except (ValueError, OSError) as error:
            sys.exit(f"{path}:{number}: {error}")
        is_driver = any(kind == SECTION_PE32 for kind, _ in sections)
        files.append(File(name, name_guid, sections, FILE_DRIVER if is_driver else FILE_FREEFORM))
    return files


def main(listing, output):
    Path(output).write_bytes(pack_volume(read_list(Path(listing))))


if __name__ == "__main__":
    main(*sys.argv[1:])
