"""The UEFI Internal Forms Representation: opcode numbers and framing."""

import struct
from enum import IntEnum

SETUP_CLASS_GUID = "93039971-8545-4B04-B45E-32EB8326040E"
STANDARD_FORM_MAP_GUID = "3BD2F4EC-E524-46E4-A9D8-510117425562"

# The GUID opcode that carries labels and a form set's class and subclass.
EXTENSION_GUID = "0F0B1735-87A0-4193-B266-538C38AF48CE"
EXTENSION_LABEL, EXTENSION_CLASS, EXTENSION_SUBCLASS = 0, 3, 4

NO_OFFSET = 0xFFFF
SCOPE_BIT = 0x80
MAX_LENGTH = 0x7F

# In the order of their numbers, from 1.
Op = IntEnum(
    "Op",
    """FORM SUBTITLE TEXT IMAGE ONE_OF CHECKBOX NUMERIC PASSWORD ONE_OF_OPTION SUPPRESS_IF LOCKED
    ACTION RESET_BUTTON FORM_SET REF NO_SUBMIT_IF INCONSISTENT_IF EQ_ID_VAL EQ_ID_ID EQ_ID_VAL_LIST
    AND OR NOT RULE GRAY_OUT_IF DATE TIME STRING REFRESH DISABLE_IF ANIMATION TO_LOWER TO_UPPER MAP
    ORDERED_LIST VARSTORE VARSTORE_NAME_VALUE VARSTORE_EFI VARSTORE_DEVICE VERSION END MATCH GET SET
    READ WRITE EQUAL NOT_EQUAL GREATER_THAN GREATER_EQUAL LESS_THAN LESS_EQUAL BITWISE_AND
    BITWISE_OR BITWISE_NOT SHIFT_LEFT SHIFT_RIGHT ADD SUBTRACT MULTIPLY DIVIDE MODULO RULE_REF
    QUESTION_REF1 QUESTION_REF2 UINT8 UINT16 UINT32 UINT64 TRUE FALSE TO_UINT TO_STRING TO_BOOLEAN
    MID FIND TOKEN STRING_REF1 STRING_REF2 CONDITIONAL QUESTION_REF3 ZERO ONE ONES UNDEFINED LENGTH
    DUP THIS SPAN VALUE DEFAULT DEFAULTSTORE FORM_MAP CATENATE GUID SECURITY MODAL_TAG REFRESH_ID
    WARNING_IF""",
)


class ValueType(IntEnum):
    UINT8 = 0
    UINT16 = 1
    UINT32 = 2
    UINT64 = 3
    BOOLEAN = 4
    TIME = 5
    DATE = 6
    STRING = 7
    OTHER = 8
    BUFFER = 11
    REF = 12


def number_type(width):
    return ValueType(width.bit_length() - 1)


def number_bytes(value, width):
    """Little-endian; a negative number in two's complement."""
    if not -(1 << 8 * width - 1) <= value < 1 << 8 * width:
        raise OverflowError(f"{value} does not fit in {8 * width} bits")
    return value.to_bytes(width, "little", signed=value < 0)


def u8(*values):
    return b"".join(number_bytes(value, 1) for value in values)


def u16(*values):
    return b"".join(number_bytes(value, 2) for value in values)


def opcode(code, fields=b"", scope=None):
    """One opcode. With `scope` (which may be empty) it encloses those bytes."""
    length = 2 + len(fields)
    if length > MAX_LENGTH:
        raise OverflowError(f"the {code.name} opcode would be {length} bytes long")
    if scope is None:
        return struct.pack("BB", code, length) + fields
    return struct.pack("BB", code, length | SCOPE_BIT) + fields + scope + opcode(Op.END)
