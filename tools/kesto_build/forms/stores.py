"""Variable stores, and where in them the questions keep their answers."""

import re
from dataclasses import dataclass, field

from .ifr import Op, number_bytes, opcode, u16
from .syntax import Text

_C_WIDTHS = {"bool": 1, "char": 1, "char16_t": 2} | {
    f"{sign}int{8 * width}_t": width for sign in ("", "u") for width in (1, 2, 4, 8)
}
_FIELD_TYPES = {f"u{bits}": f"uint{bits}_t" for bits in (8, 16, 32, 64)} | {"char": "char16_t"}


@dataclass
class Field:
    offset: int
    width: int  # Of one element.
    count: int = 1
    c_type: str = ""

    @property
    def end(self):
        return self.offset + self.width * self.count


@dataclass
class Store:
    """A store's fields come from a C++ struct, from field statements, or from its questions."""

    name: str
    kind: str
    guid: str
    id: int
    variable: str
    attributes: int
    foreign: bool
    size: int = 0
    fixed_size: bool = False
    from_struct: bool = False
    closed: bool = False  # Questions cannot add fields.
    fields: dict[str, Field] = field(default_factory=dict)
    standard_defaults: dict[int, bytes] = field(default_factory=dict)
    manufacturing_defaults: dict[int, bytes] = field(default_factory=dict)

    def find_field(self, statement, name, index):
        """The named field, or one element of it; None if a question may still create it."""
        found = self.fields.get(name)
        if not found and (self.closed or index is not None):
            raise statement.error(f"{self.name} has no field {name}")
        if index is None:
            return found
        if index >= found.count:
            raise statement.error(f"{self.name}.{name} has only {found.count} elements")
        return Field(found.offset + index * found.width, found.width)

    def add_field(self, name, width, count, c_type):
        end = max((other.end for other in self.fields.values()), default=0)
        self.fields[name] = Field(-(-end // width) * width, width, count, c_type)
        return self.fields[name]

    def claim(self, statement, end):
        """Makes sure that the store reaches to `end`."""
        if end > self.size and self.fixed_size:
            raise statement.error(f"the answer ends at byte {end}, past the end of {self.name}")
        self.size = max(self.size, end)

    def image(self, defaults):
        """The store's bytes with the given defaults, zero elsewhere."""
        data = bytearray(self.size)
        for offset, value in defaults.items():
            data[offset : offset + len(value)] = value
        return bytes(data)

    def encode(self, statement):
        guid = statement.guid(self.guid)
        name = self.variable.encode("ascii") + b"\0"
        if self.kind == "buffer":
            return opcode(Op.VARSTORE, guid + u16(self.id, self.size) + name)
        if self.kind == "efi":
            attributes = number_bytes(self.attributes, 4)
            return opcode(Op.VARSTORE_EFI, u16(self.id) + guid + attributes + u16(self.size) + name)
        return opcode(Op.VARSTORE_NAME_VALUE, u16(self.id) + guid)


def declare_store(form_set, statement, store_id):
    name = statement.word("a name")
    kind = statement.word("a kind")
    if kind not in ("buffer", "efi", "namevalue"):
        raise statement.error("the kind of a varstore is buffer, efi or namevalue")
    variable = statement.attribute("name", name)
    store = Store(
        name=name,
        kind=kind,
        guid=statement.attribute("guid", form_set.guid),
        id=store_id,
        variable=variable.text if isinstance(variable, Text) else variable,
        attributes=form_set.number(statement, statement.attribute("attributes", "7")),
        foreign=statement.flag("foreign"),
    )
    if not store.variable.isascii():
        raise statement.error("the name of a variable must be ASCII")
    if layout := statement.attribute("struct"):
        header, _, struct_name = str(layout).partition(":")
        path = form_set.root / header
        if not path.is_file():
            raise statement.error(f"there is no file {path}")
        form_set.inputs.append(path)
        _read_struct(statement, store, re.sub(r"//.*", "", path.read_text()), struct_name)
        store.fixed_size = store.from_struct = store.closed = True
    elif size := statement.attribute("size"):
        store.size, store.fixed_size = form_set.number(statement, size), True
    while statement.children:
        child = statement.children.pop(0)
        (_preset if child.keyword == "preset" else _declare_field)(form_set, store, child)
    return store


def _preset(form_set, store, statement):
    """The defaults of a field that no question edits."""
    name = statement.word("a field")
    values = [form_set.number(statement, word) for word in statement.words()]
    statement.check_used()
    found = store.fields.get(name)
    if not found or len(values) != found.count:
        raise statement.error("preset needs a field and a value for each of its elements")
    data = b"".join(number_bytes(value, found.width) for value in values)
    store.standard_defaults[found.offset] = store.manufacturing_defaults[found.offset] = data


def _declare_field(form_set, store, statement):
    if statement.keyword != "field":
        raise statement.error("only fields and presets can be nested in a varstore")
    name, kind = statement.word("a name"), statement.word("a type")
    if kind not in _FIELD_TYPES or name in store.fields:
        raise statement.error(f"a field needs a new name and one of {', '.join(_FIELD_TYPES)}")
    count = form_set.number(statement, statement.attribute("count", "1"))
    c_type = _FIELD_TYPES[kind]
    store.claim(statement, store.add_field(name, _C_WIDTHS[c_type], count, c_type).end)
    statement.check_used()
    store.closed = True


def _read_struct(statement, store, source, name, prefix=""):
    """Takes the fields of a struct without padding: integers, enums, their arrays, and structs."""
    body = re.search(rf"^struct {re.escape(name)} \{{(.*?)^\}};", source, re.DOTALL | re.MULTILINE)
    if not body:
        raise statement.error(f"the header defines no {name}")
    enums = re.findall(r"enum class (\w+) : (\w+)", source)
    widths = _C_WIDTHS | {enum: _C_WIDTHS.get(base) for enum, base in enums}
    for member in map(str.strip, body[1].split(";")):
        if not member or member.startswith("static"):
            continue
        match = re.fullmatch(r"(\w+) (\w+)(?:\[(\d+)\])?", member)
        width = match and widths.get(match[1])
        if match and not width and not match[3]:
            _read_struct(statement, store, source, match[1], f"{prefix}{match[2]}.")
        elif width and store.size % width == 0:
            store.fields[prefix + match[2]] = Field(store.size, width, int(match[3] or 1))
            store.size += width * int(match[3] or 1)
        else:
            raise statement.error(f"cannot tell where '{member}' lies in {name}")
