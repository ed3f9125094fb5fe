"""The binary layout of HII packages and package lists."""

import struct
import uuid
from enum import IntEnum

LANGUAGE_NAME_ID = 1

_STRING_END = b"\x00"
_STRING_UCS2 = b"\x14"
_STRING_SKIP2 = b"\x21"


class PackageType(IntEnum):
    FORMS = 0x02
    STRINGS = 0x04
    SIMPLE_FONTS = 0x07
    END = 0xDF


def guid_bytes(text):
    """A GUID in registry format, as firmware stores it."""
    return uuid.UUID(text).bytes_le


def package(kind, body):
    return struct.pack("<I", kind << 24 | 4 + len(body)) + body


def package_list(guid, packages):
    body = b"".join(packages) + package(PackageType.END, b"")
    return guid_bytes(guid) + struct.pack("<I", 20 + len(body)) + body


def string_package(language, texts):
    """One language's strings, from a mapping of ids to texts. Unused ids are skipped."""
    blocks = []
    next_id = 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            blocks.append(_STRING_SKIP2 + struct.pack("<H", string_id - next_id))
        blocks.append(_STRING_UCS2 + (text + "\0").encode("utf-16-le"))
        next_id = string_id + 1
    tag = language.encode("ascii") + b"\0"
    header_size = 46 + len(tag)
    header = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + tag
    return package(PackageType.STRINGS, header + b"".join(blocks) + _STRING_END)


def split_package_list(data):
    """Yields the type and the whole bytes of each package of a package list."""
    offset = 20
    while offset < len(data):
        (word,) = struct.unpack_from("<I", data, offset)
        size = word & 0xFFFFFF
        yield word >> 24, data[offset : offset + size]
        offset += size


def read_strings(data):
    """The texts of a package list made here, as {language: {id: text}}."""
    languages = {}
    for kind, body in split_package_list(data):
        if kind != PackageType.STRINGS:
            continue
        (offset,) = struct.unpack_from("<I", body, 8)
        texts = languages[body[46 : offset - 1].decode("ascii")] = {}
        string_id = 1
        while (block := body[offset : offset + 1]) != _STRING_END:
            offset += 1
            if block == _STRING_SKIP2:
                string_id += struct.unpack_from("<H", body, offset)[0]
                offset += 2
                continue
            end = offset
            while body[end : end + 2] != b"\0\0":
                end += 2
            texts[string_id] = body[offset:end].decode("utf-16-le")
            string_id, offset = string_id + 1, end + 2
    return languages
