"""Reads and writes the variable store from outside the machine."""

import struct
import uuid
from collections import namedtuple

GLOBAL = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"
STORED = 3
STORED_RUNTIME = 7

START_MARK = 0x55AA
STATE_ADDED = 0x3F
STATE_BEING_REPLACED = 0x3E
STATE_DELETED = 0x3C
STORE_HEADER_SIZE = 28
VARIABLE_HEADER = struct.Struct("<HBxI28xII16s")


Record = namedtuple("Record", "offset is_live key data")


def records(flash):
    """The store's records; the last one stands for the free space."""
    (offset,) = struct.unpack_from("<H", flash, 48)
    offset += STORE_HEADER_SIZE
    while True:
        mark, state, _, name_size, data_size, vendor = VARIABLE_HEADER.unpack_from(flash, offset)
        name_start = offset + VARIABLE_HEADER.size
        end = name_start + name_size + data_size
        if mark != START_MARK or end + VARIABLE_HEADER.size > len(flash):
            yield Record(offset, False, None, None)
            return
        name = flash[name_start : name_start + name_size - 2].decode("utf-16-le", "replace")
        key = name, str(uuid.UUID(bytes_le=vendor)).upper()
        yield Record(
            offset, state in (STATE_ADDED, STATE_BEING_REPLACED), key, flash[end - data_size : end]
        )
        offset = end + -end % 4


def read_variables(path):
    """The stored variables, as {(name, "VENDOR-GUID"): data}."""
    return {record.key: record.data for record in records(path.read_bytes()) if record.is_live}


def read_variable(path, name, vendor=None):
    """The data of the variable, by default of any vendor; None when there is none."""
    found = (
        data
        for key, data in read_variables(path).items()
        if key[0] == name and vendor in (None, key[1])
    )
    return next(found, None)


def write_variable(path, name, data, vendor=GLOBAL, attributes=STORED_RUNTIME):
    """Only while the machine is off."""
    encoded = f"{name}\0".encode("utf-16-le")
    with path.open("r+b") as flash:
        for record in records(flash.read()):
            if record.is_live and record.key == (name, vendor):
                flash.seek(record.offset + 2)
                flash.write(bytes([STATE_DELETED]))
        flash.seek(record.offset)
        fields = (
            START_MARK,
            STATE_ADDED,
            attributes,
            len(encoded),
            len(data),
            uuid.UUID(vendor).bytes_le,
        )
        flash.write(VARIABLE_HEADER.pack(*fields) + encoded + data)
