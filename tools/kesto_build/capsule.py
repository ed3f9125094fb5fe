"""Makes a signed update capsule for the reference board.

The capsule is a header that says which firmware this is, a volume that holds the signed flash
driver in a nested LZMA volume, the firmware's own volume, and a signature of all of that.
"""

import argparse
import lzma
import re
import struct
import time
from dataclasses import dataclass, replace
from pathlib import Path

from . import volume
from .signing import KEY_SIZE, Key

CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"
FLASH_DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
NESTED_VOLUME_FILE = "5D3A9E41-0C87-4B62-A1F5-7E29D4B8C603"
HEADER_SIZE = 0x1000
SECTION_COMPRESSION = 0x01
COMPRESSION_LZMA = 2
BOARD_IDENTITY = Path(__file__).parents[2] / "include" / "settings" / "board_identity.h"


@dataclass
class Identity:
    model: str
    version: str
    date: str

    @classmethod
    def of_this_build(cls):
        values = dict(re.findall(r'(k\w+)\[\] = "(.*)"', BOARD_IDENTITY.read_text()))
        version = values["kFirmwareVersionMajor"] + values["kFirmwareVersionMinor"]
        return cls(values["kBoardModel"], version, values["kFirmwareDate"])

    def next_version(self):
        return replace(self, version=f"{int(self.version) + 1:04}")

    def pack(self):
        if len(self.model) > 31 or not re.fullmatch(r"\d{4}", self.version):
            raise ValueError("a model has up to 31 characters, and a version four digits")
        texts = (self.model, self.version[:2], self.version[2:], self.date)
        return struct.pack("32s4s4s12s", *(text.encode("ascii") for text in texts))


def lzma_section(sections):
    stream = volume.pack_sections(sections)
    packed = lzma.compress(stream, lzma.FORMAT_ALONE, preset=1)
    # The firmware's decoder wants the unpacked size where Python writes "unknown".
    packed = packed[:5] + struct.pack("<Q", len(stream)) + packed[13:]
    return SECTION_COMPRESSION, struct.pack("<IB", len(stream), COMPRESSION_LZMA) + packed


def driver_volume(signed_driver):
    sections = [(volume.SECTION_PE32, signed_driver)]
    inner = volume.pack_volume(
        [volume.File("KestoFlash", FLASH_DRIVER_FILE, sections, volume.FILE_DRIVER)]
    )
    sections = [lzma_section([(volume.SECTION_VOLUME_IMAGE, inner)])]
    return volume.pack_volume(
        [volume.File("FlashVolume", NESTED_VOLUME_FILE, sections, volume.FILE_VOLUME_IMAGE)]
    )


def pack_capsule(identity, signed_driver, firmware, key):
    body = driver_volume(signed_driver) + firmware
    size = HEADER_SIZE + len(body) + KEY_SIZE
    header = struct.pack("<16sIIIH2x", volume.guid(CAPSULE_GUID), HEADER_SIZE, 0, size, HEADER_SIZE)
    return key.signed((header + identity.pack()).ljust(HEADER_SIZE, b"\0") + body)


def main():
    sample = Identity.of_this_build().next_version()
    parser = argparse.ArgumentParser("kesto_build.capsule", description=__doc__)
    parser.add_argument("key", type=Key.load, help="the private update key")
    parser.add_argument("driver", type=Path, help="the flash driver, KestoFlash.efi")
    parser.add_argument("firmware", type=Path, help="the firmware volume, KestoSetup.fv")
    parser.add_argument("output", type=Path)
    parser.add_argument("--model", default=sample.model)
    parser.add_argument("--version", default=sample.version, help="default: this build's, plus one")
    parser.add_argument("--date", default=time.strftime("%m/%d/%Y"), metavar="MM/DD/YYYY")
    options = parser.parse_args()
    identity = Identity(options.model, options.version, options.date)
    driver = options.key.signed(options.driver.read_bytes())
    try:
        capsule = pack_capsule(identity, driver, options.firmware.read_bytes(), options.key)
    except ValueError as error:
        parser.error(str(error))
    options.output.write_bytes(capsule)


if __name__ == "__main__":
    main()
