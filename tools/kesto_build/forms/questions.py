"""The kinds of question: what each stores, and its opcode."""

import re
from dataclasses import dataclass

from .ifr import NO_OFFSET, Op, ValueType, number_bytes, number_type, opcode, u8, u16
from .syntax import Text

STANDARD_DEFAULTS = 0
# The id under which the engine looks for manufacturing defaults; UEFI's own is 1.
MANUFACTURING_DEFAULTS = 0x20

_QUESTION_FLAGS = {"readonly": 0x01, "callback": 0x04, "reset": 0x10}
_WIDTHS = {"u8": 1, "u16": 2, "u32": 4, "u64": 8}
_SIGNED, _DECIMAL, _HEXADECIMAL = 0x00, 0x10, 0x20
_OPTION_STANDARD, _OPTION_MANUFACTURING = 0x10, 0x20

# A default computed from the question itself: loading defaults leaves the answer as it is.
_KEEP_VALUE = opcode(
    Op.DEFAULT,
    u16(STANDARD_DEFAULTS) + u8(ValueType.OTHER),
    opcode(Op.VALUE, scope=opcode(Op.THIS)),
)


@dataclass
class Option:
    value: int
    text: Text
    flags: int = 0


class Question:
    """Made in the first pass, which gives out ids and storage; encoded in the second."""

    code: Op
    value_type = ValueType.OTHER
    width, count, c_type = 0, 1, ""

    def __init__(self, form_set, statement, question_id):
        self.form_set = form_set
        self.statement = statement
        self.id = question_id
        self.store, self.offset = None, NO_OFFSET
        self.target = self.read_target()
        self.name = statement.attribute("as", self.target)
        self.prompt, self.help = statement.texts(2)
        self.flags = statement.flags(_QUESTION_FLAGS)
        self.standard = statement.attribute("default")
        self.keeps_value = self.standard == "keep"
        if self.keeps_value:
            self.standard = None
        self.manufacturing = statement.attribute("mfg", self.standard)
        self.read_shape(form_set.field_width(statement, self.target))
        if re.search(r"[.\[]", self.target):
            self.store, self.offset = form_set.place(self)

    def read_target(self):
        return self.statement.word("a field, a name or '-'")

    def read_shape(self, field_width):
        """Reads what decides the size of the answer. `field_width` is None for a new field."""

    def fields(self):
        """What follows the question header in the opcode."""
        return b""

    def value(self, statement, written):
        """The IFR form of a value as the source writes it."""
        raise statement.error(f"{self.statement.keyword} takes no default")

    def stored_value(self, written):
        return self.value(self.statement, written)

    def scope(self):
        """What the statement's own line puts into the question's scope."""
        defaults = {STANDARD_DEFAULTS: self.standard, MANUFACTURING_DEFAULTS: self.manufacturing}
        return b"".join(
            self.default(self.statement, store, written)
            for store, written in defaults.items()
            if written is not None
        )

    def default(self, statement, store, written):
        return opcode(Op.DEFAULT, u16(store) + u8(self.value_type) + self.value(statement, written))

    def encode(self, nested):
        texts = (self.form_set.strings.id(self.statement, t) for t in (self.prompt, self.help))
        header = u16(*texts, self.id, self.store.id if self.store else 0, self.offset)
        scope = self.scope() + nested + (_KEEP_VALUE if self.keeps_value else b"")
        self._record_defaults()
        return opcode(self.code, header + u8(self.flags) + self.fields(), scope or None)

    def number(self, name, default):
        written = self.statement.attribute(name)
        return default if written is None else self.form_set.number(self.statement, written)

    def _record_defaults(self):
        if not self.store or self.store.kind == "namevalue":
            return
        for defaults, written in (
            (self.store.standard_defaults, self.standard),
            (self.store.manufacturing_defaults, self.manufacturing),
        ):
            value = b"" if written is None else self.stored_value(written)
            if len(value) > self.width * self.count:
                raise self.statement.error("the default is longer than the answer")
            if value and defaults.setdefault(self.offset, value) != value:
                raise self.statement.error(f"{self.target} has another default elsewhere")


class _Number(Question):
    def read_shape(self, field_width):
        widths = [width for name, width in _WIDTHS.items() if self.statement.flag(name)]
        self.width = widths[0] if widths else field_width or 1
        self.c_type = f"uint{8 * self.width}_t"
        self.value_type = number_type(self.width)

    def value(self, statement, written):
        return number_bytes(self.form_set.number(statement, written), self.width)

    def limits(self, display, *limits):
        return u8(self.value_type | display) + b"".join(number_bytes(n, self.width) for n in limits)


class Numeric(_Number):
    code = Op.NUMERIC

    def read_shape(self, field_width):
        super().read_shape(field_width)
        self.display = _HEXADECIMAL if self.statement.flag("hex") else _DECIMAL
        lowest, highest = 0, (1 << 8 * self.width) - 1
        if self.statement.flag("signed"):
            self.display, self.c_type = _SIGNED, self.c_type[1:]
            lowest, highest = -(highest // 2) - 1, highest // 2
        self.minimum, self.maximum = self.number("min", lowest), self.number("max", highest)

    def value(self, statement, written):
        if not self.minimum <= self.form_set.number(statement, written) <= self.maximum:
            raise statement.error(f"the default {written} is out of range")
        return super().value(statement, written)

    def fields(self):
        if self.minimum > self.maximum:
            raise self.statement.error("min is above max")
        return self.limits(self.display, self.minimum, self.maximum, self.number("step", 1))


class _Choice(_Number):
    """A question with options. Those of nested statements are encoded before the question."""

    def read_shape(self, field_width):
        super().read_shape(field_width)
        self.values = []

    def option(self, statement, option):
        self.values.append(option.value)
        text = self.form_set.strings.id(statement, option.text)
        number = number_type(self.width)
        fields = u16(text) + u8(option.flags | self.option_flags(option) | number, number)
        return opcode(Op.ONE_OF_OPTION, fields + number_bytes(option.value, self.width))

    def option_flags(self, option):
        return 0

    def shared_options(self):
        name = self.statement.attribute("options")
        if name and name not in self.form_set.option_sets:
            raise self.statement.error(f"there is no optionset {name}")
        options = self.form_set.option_sets.get(name, [])
        return b"".join(self.option(self.statement, option) for option in options)


class OneOf(_Choice):
    code = Op.ONE_OF

    def option_flags(self, option):
        defaults = {_OPTION_STANDARD: self.standard, _OPTION_MANUFACTURING: self.manufacturing}
        return sum(flag for flag, value in defaults.items() if self._number(value) == option.value)

    def scope(self):
        options = self.shared_options()
        for written in (self.standard, self.manufacturing):
            if written is not None and self._number(written) not in self.values:
                raise self.statement.error(f"the default {written} is not one of the options")
        return options

    def fields(self):
        return self.limits(_DECIMAL, min(self.values, default=0), max(self.values, default=0), 0)

    def _number(self, written):
        return None if written is None else self.form_set.number(self.statement, written)


class OrderedList(_Choice):
    code = Op.ORDERED_LIST

    def read_shape(self, field_width):
        super().read_shape(field_width)
        self.value_type = ValueType.BUFFER
        self.count = self.number("max", 1)

    def value(self, statement, written):
        return b"".join(_Number.value(self, statement, item) for item in str(written).split(","))

    def scope(self):
        return self.shared_options() + super().scope()

    def fields(self):
        return u8(self.count, self.statement.flags({"unique": 0x01, "noempty": 0x02}))


class Checkbox(Question):
    code = Op.CHECKBOX
    value_type, width, c_type = ValueType.BOOLEAN, 1, "uint8_t"

    def value(self, statement, written):
        return u8(self.form_set.number(statement, written) != 0)

    def scope(self):
        return b""

    def fields(self):
        standard, manufacturing = (
            self.value(self.statement, written or "0")[0]
            for written in (self.standard, self.manufacturing)
        )
        return u8(standard | manufacturing << 1)


class String(Question):
    code = Op.STRING
    value_type, width, c_type = ValueType.STRING, 2, "char16_t"

    def read_shape(self, field_width):
        self.minimum, self.count = self.number("min", 0), self.number("max", 20)

    def value(self, statement, written):
        return u16(self.form_set.strings.id(statement, written))

    def stored_value(self, written):
        return written.text.encode("utf-16-le")

    def fields(self):
        return u8(self.minimum, self.count, self.statement.flag("multiline"))


class Password(String):
    code = Op.PASSWORD

    def fields(self):
        return u16(self.minimum, self.count)


class Date(Question):
    code = Op.DATE
    value_type, width, count, c_type = ValueType.DATE, 1, 4, "uint8_t"
    part_widths, separator = (2, 1, 1), "/"

    def value(self, statement, written):
        parts = str(written).split(self.separator)
        if len(parts) != 3 or not all(part.isdecimal() for part in parts):
            raise statement.error(f"'{written}' is not a {self.statement.keyword}")
        return b"".join(map(number_bytes, map(int, parts), self.part_widths))

    def fields(self):
        return u8(self.statement.flags({"clock": 0x10, "wakeup": 0x20}))


class Time(Date):
    code = Op.TIME
    value_type, count = ValueType.TIME, 3
    part_widths, separator = (1, 1, 1), ":"


class Action(Question):
    code = Op.ACTION

    def fields(self):
        config = self.statement.attribute("config")
        return u16(self.form_set.strings.id(self.statement, config) if config else 0)


class Goto(Question):
    """A link. Each attribute given lengthens the opcode to the variant that carries it."""

    code = Op.REF

    def read_target(self):
        self.form = self.statement.word("a form")
        return "-"

    def encode(self, nested):
        self.form_id = self.form_set.form_id(self.statement, self.form)
        if self.prompt == Text(""):
            self.prompt = self.form_set.form_titles.get(self.form_id, self.prompt)
        return super().encode(nested)

    def fields(self):
        statement, form_set = self.statement, self.form_set
        question, guid, device = map(statement.attribute, ("question", "formset", "device"))
        fields = u16(self.form_id)
        if question or guid or device:
            known = form_set.question_ids.get(question)
            fields += u16(known or form_set.number(statement, question or "0"))
        if guid or device:
            fields += statement.guid(guid) if guid else bytes(16)
        return fields + u16(form_set.strings.id(statement, device)) if device else fields


class Reference(Question):
    """A link whose destination is its value: question,form[,form set]."""

    code = Op.REF
    value_type, width, count, c_type = ValueType.REF, 1, 22, "uint8_t"

    def value(self, statement, written):
        question, _, rest = str(written).partition(",")
        form, _, guid = rest.partition(",")
        ids = u16(self.form_set.number(statement, question), self.form_set.form_id(statement, form))
        return ids + (statement.guid(guid) if guid else bytes(16)) + u16(0)


QUESTIONS = {
    kind.__name__.lower(): kind
    for kind in (OneOf, Checkbox, Numeric, String, Password, OrderedList, Date, Time)
    + (Action, Goto, Reference)
}


def read_option(form_set, statement):
    value = form_set.number(statement, statement.word("a value"))
    flags = statement.flags({"default": _OPTION_STANDARD, "mfg": _OPTION_MANUFACTURING})
    return Option(value, *statement.texts(1), flags)


def read_options(form_set, statement):
    """A row of options. Each counts on from the last; 4="Text" sets a value, 8..12 is five."""
    options = []
    for key, item in statement.tokens:
        if isinstance(item, Text):
            following = options[-1].value + 1 if options else 0
            options.append(Option(form_set.number(statement, key) if key else following, item))
        elif span := re.fullmatch(r"(\d+(?:\.\d+)?)\.\.(\d+(?:\.\d+)?)(?:/([\d.]*[1-9]0*))?", item):
            options += _span_options(*span.groups(default="1"))
        else:
            raise statement.error(f"'{item}' is not an option")
    statement.tokens = []
    return options


def _span_options(first, last, step):
    """Options that show their value. One with decimals is stored without its point."""
    decimals = len(first.partition(".")[2])
    first, last, step = (round(float(number) * 10**decimals) for number in (first, last, step))
    values = range(first, last + 1, max(step, 1))
    return [Option(value, Text(f"{value / 10**decimals:.{decimals}f}")) for value in values]
