"""Reads the variable store from outside the machine."""

import struct
import uuid

START_MARK = 0x55AA
STATE_ADDED = 0x3F
STATE_BEING_REPLACED = 0x3E
STORE_HEADER_SIZE = 28
VARIABLE_HEADER = struct.Struct("<HBxI28xII16s")


def read_variables(path):
    """The stored variables, as {(name, "VENDOR-GUID"): data}."""
    flash = path.read_bytes()
    (offset,) = struct.unpack_from("<H", flash, 48)
    offset += STORE_HEADER_SIZE
    variables = {}
    while True:
        mark, state, _, name_size, data_size, vendor = VARIABLE_HEADER.unpack_from(flash, offset)
        name_start = offset + VARIABLE_HEADER.size
        end = name_start + name_size + data_size
        if mark != START_MARK or end + VARIABLE_HEADER.size > len(flash):
            return variables
        if state in (STATE_ADDED, STATE_BEING_REPLACED):
            name = flash[name_start : name_start + name_size - 2].decode("utf-16-le")
            variables[name, str(uuid.UUID(bytes_le=vendor)).upper()] = flash[end - data_size : end]
        offset = end + -end % 4


def read_variable(path, name):
    """The data of the variable with that name under any vendor; None when there is none."""
    return next((data for key, data in read_variables(path).items() if key[0] == name), None)
