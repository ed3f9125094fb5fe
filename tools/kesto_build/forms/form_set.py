"""The first pass over a description: it gives every form, store and question its id and place."""

import contextlib
import itertools
import re

from ..catalogs import ENGLISH
from ..sources import Place, SourceError
from .questions import QUESTIONS, read_options
from .stores import Field, declare_store
from .syntax import Text, parse_file
from .texts import StringTable

_TARGET = re.compile(r"(\w+)(?:\.([\w.]+))?(?:\[(\w+)\])?")


@contextlib.contextmanager
def blaming(statement):
    """Reports a number or an opcode that is too large as a mistake in this statement."""
    try:
        yield
    except OverflowError as error:
        raise statement.error(str(error)) from None


class FormSet:
    """Everything that statements can name. `root` is where the paths of C++ headers start."""

    def __init__(self, path, root):
        self.root = root
        self.inputs = []
        self.statement = self._only_form_set(path, parse_file(path, self.inputs))
        self.guid = self.statement.word("a GUID")
        self.statement.guid(self.guid)
        statements = list(self.statement.walk())
        self.strings = StringTable(self.statement.attribute("language", ENGLISH), statements)
        self.constants, self.option_sets, self.rules = {}, {}, {}
        self.stores, self.form_ids, self.form_titles, self.question_ids = {}, {}, {}, {}
        self.declared = {}  # Statement: its form id, rule id, store or question.

        def having(*keywords):
            return [statement for statement in statements if statement.keyword in keywords]

        for statement in having("const"):
            name, value = statement.word("a name"), statement.word("a number")
            self._name(statement, self.constants, name, self.number(statement, value))
        for statement in having("optionset"):
            name = statement.word("a name")
            self._name(statement, self.option_sets, name, read_options(self, statement))
        for number, statement in enumerate(having("rule")):
            self.declared[statement] = self._name(
                statement, self.rules, statement.word("a name"), number
            )
        self._declare(having("varstore"), self._declare_store)
        self._declare(having("form"), self._declare_form)
        self._declare(having(*QUESTIONS), self._declare_question)

    def number(self, statement, written):
        if written in self.constants:
            return self.constants[written]
        try:
            return int(written, 0)
        except (ValueError, TypeError):
            raise statement.error(
                f"'{getattr(written, 'text', written)}' is not a number"
            ) from None

    def form_id(self, statement, written):
        if written in self.form_ids:
            return self.form_ids[written]
        if not written[:1].isdigit():
            raise statement.error(f"there is no form {written}")
        return self.number(statement, written)

    def field_width(self, statement, target):
        """The width of the field that a target names, if it has one yet."""
        found = self._find(statement, target)[2] if "." in target else None
        return found and found.width

    def locate(self, statement, target):
        """The store, offset and width of a field that exists, or of a single byte."""
        store, name, found = self._find(statement, target)
        if not found:
            raise statement.error(f"{store.name} has no field {name}")
        return store, found.offset, found.width

    def place(self, question):
        """The store of a question's answer, and its offset or (in a name/value store) its name."""
        statement, size = question.statement, question.width * question.count
        store, name, found = self._find(statement, question.target)
        if store.kind == "namevalue" and name:
            return store, self.strings.id(statement, Text(name))
        if not size:
            raise statement.error(f"{statement.keyword} stores nothing: give it a plain name")
        found = found or store.add_field(name, question.width, question.count, question.c_type)
        if name and found.offset + size > found.end:
            raise statement.error(f"the answer takes {size} bytes, more than {question.target} has")
        store.claim(statement, found.offset + size)
        return store, found.offset

    def _find(self, statement, target):
        match = _TARGET.fullmatch(target)
        if not match or match[1] not in self.stores or not (match[2] or match[3]):
            raise statement.error(f"'{target}' is not a place in a varstore")
        store, name = self.stores[match[1]], match[2]
        index = self.number(statement, match[3]) if match[3] else None
        return store, name, store.find_field(statement, name, index) if name else Field(index, 1)

    def _declare(self, statements, declare):
        """Statements without id= get the lowest ids that none has asked for."""
        pinned = {}
        for statement in statements:
            if (written := statement.attribute("id")) is not None:
                first = pinned.setdefault(self.number(statement, written), statement)
                if first is not statement:
                    raise statement.error(f"id {written} is already used at {first.place}")
        ids = {statement: number for number, statement in pinned.items()}
        free_ids = (number for number in itertools.count(1) if number not in pinned)
        for statement in statements:
            with blaming(statement):
                number = ids[statement] if statement in ids else next(free_ids)
                self.declared[statement] = declare(statement, number)

    def _declare_store(self, statement, number):
        store = declare_store(self, statement, number)
        return self._name(statement, self.stores, store.name, store)

    def _declare_form(self, statement, number):
        name = statement.word("a name")
        (self.form_titles[number],) = statement.texts(1)
        return self._name(statement, self.form_ids, name, number)

    def _declare_question(self, statement, number):
        question = QUESTIONS[statement.keyword](self, statement, number)
        if question.name != "-":
            # Spelled as expressions are, where Store[0x10] and Store[16] are the same.
            name = re.sub(r"(?<=\[)0x\w+", lambda index: str(int(index[0], 16)), str(question.name))
            self._name(statement, self.question_ids, name, number)
        return question

    @staticmethod
    def _name(statement, table, name, value):
        if name in table:
            hint = "; tell the questions apart with as=" if statement.keyword in QUESTIONS else ""
            raise statement.error(f"{name} is declared twice{hint}")
        table[name] = value
        return value

    @staticmethod
    def _only_form_set(path, statements):
        if len(statements) != 1 or statements[0].keyword != "formset":
            place = statements[-1].place if statements else Place(path)
            raise SourceError(place, "a description is one formset, with all else nested in it")
        return statements[0]
