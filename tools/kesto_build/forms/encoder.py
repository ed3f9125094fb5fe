"""The second pass over a description: its statements become opcodes."""

from .. import hii
from ..catalogs import TRANSLATED_LANGUAGES
from . import ifr
from .expressions import encode_expression
from .form_set import blaming
from .ifr import Op, ValueType, opcode, u8, u16
from .questions import QUESTIONS, read_option, read_options
from .syntax import Text

# The front end draws a text with this prompt as a line.
SEPARATOR_PROMPT = ":--:"

_CONDITIONS = {
    "suppressif": Op.SUPPRESS_IF,
    "grayoutif": Op.GRAY_OUT_IF,
    "disableif": Op.DISABLE_IF,
}
_CHECKS = {
    "inconsistentif": Op.INCONSISTENT_IF,
    "nosubmitif": Op.NO_SUBMIT_IF,
    "warningif": Op.WARNING_IF,
}

# What may stand where. A condition passes its own surroundings on to what it encloses.
_ANYWHERE = {*_CONDITIONS, "guid", "raw"}
_DECLARATIONS = {"const", "optionset", "translations"}
_IN_FORM_SET = _ANYWHERE | _DECLARATIONS | {"varstore", "defaultstore", "form"}
_IN_FORM = _ANYWHERE | {*QUESTIONS, *_CHECKS, "subtitle", "text", "separator", "resetbutton"}
_IN_FORM |= {"rule", "label", "locked", "modal", "varstore"}
_IN_QUESTION = _ANYWHERE | {*_CHECKS, "option", "options", "default", "value", "read", "write"}
_IN_QUESTION |= {"refresh", "locked", "device"}
_WITH_SCOPE = {*QUESTIONS, *_CONDITIONS, "formset", "form", "default"}


def encode_package_list(form_set):
    """The forms package and a string package for each language."""
    statement = form_set.statement
    list_guid = statement.attribute("list", form_set.guid)
    statement.guid(list_guid)
    encoder = _Encoder(form_set)
    forms = hii.package(hii.PackageType.FORMS, encoder.encode(statement))
    for source, language, path in encoder.catalogs:
        if not path.is_file():
            raise source.error(f"there is no file {path}")
        form_set.inputs.append(path)
        form_set.strings.translate(language, path)
    return hii.package_list(list_guid, [forms, *form_set.strings.packages()])


class _Encoder:
    """The method named for a keyword encodes it."""

    def __init__(self, form_set):
        self.catalogs = []
        self._form_set = form_set
        self._allowed = {"formset"}
        self._question = None

    def encode(self, statement):
        keyword = statement.keyword
        if keyword not in self._allowed:
            known = keyword in _IN_FORM_SET | _IN_FORM | _IN_QUESTION
            raise statement.error(
                f"{keyword} {'cannot stand here' if known else 'is no statement'}"
            )
        if statement.children and keyword not in _WITH_SCOPE:
            raise statement.children[0].error(f"nothing can be nested in {keyword}")
        with blaming(statement):
            code = self._handler(keyword)(statement)
        statement.check_used()
        return code

    def _handler(self, keyword):
        if keyword in QUESTIONS:
            return self._any_question
        if keyword in _CONDITIONS:
            return self._condition
        return self._check if keyword in _CHECKS else getattr(self, f"_{keyword}")

    def _nested(self, statement, allowed):
        outer, self._allowed = self._allowed, allowed
        code = b"".join(map(self.encode, statement.children))
        self._allowed = outer
        return code

    def _texts(self, statement, count):
        return [self._form_set.strings.id(statement, text) for text in statement.texts(count)]

    def _number(self, statement):
        return self._form_set.number(statement, statement.word("a number"))

    def _expression(self, statement):
        return encode_expression(self._form_set, statement)

    @staticmethod
    def _extension(code, value):
        return opcode(Op.GUID, hii.guid_bytes(ifr.EXTENSION_GUID) + u8(code) + u16(value))

    @staticmethod
    def _hex_bytes(statement):
        try:
            return bytes.fromhex(" ".join(statement.words()))
        except ValueError:
            raise statement.error("bytes are written as pairs of hexadecimal digits") from None

    # The form set and its declarations.

    def _formset(self, statement):
        classes = str(statement.attribute("classguid", ifr.SETUP_CLASS_GUID)).split(",")
        fields = statement.guid(self._form_set.guid) + u16(*self._texts(statement, 2))
        fields += u8(len(classes)) + b"".join(map(statement.guid, classes))
        body = b""
        for name, code in (("class", ifr.EXTENSION_CLASS), ("subclass", ifr.EXTENSION_SUBCLASS)):
            if value := statement.attribute(name):
                body += self._extension(code, self._form_set.number(statement, value))
        return opcode(Op.FORM_SET, fields, body + self._nested(statement, _IN_FORM_SET))

    def _const(self, statement):
        return b""

    _optionset = _const

    def _translations(self, statement):
        folder = statement.place.path.parent / statement.word("a folder")
        for language in statement.words() or TRANSLATED_LANGUAGES:
            self.catalogs.append((statement, language, folder / f"{language}.po"))
        return b""

    def _varstore(self, statement):
        return self._form_set.declared[statement].encode(statement)

    def _defaultstore(self, statement):
        number = self._number(statement)
        return opcode(Op.DEFAULTSTORE, u16(*self._texts(statement, 1), number))

    def _form(self, statement):
        number = self._form_set.declared[statement]
        fields = u16(
            number, self._form_set.strings.id(statement, self._form_set.form_titles[number])
        )
        body = self._nested(statement, _IN_FORM)
        if method := statement.attribute("map"):
            guid = statement.guid(ifr.STANDARD_FORM_MAP_GUID if method == "standard" else method)
            return opcode(Op.FORM_MAP, fields + guid, body)
        return opcode(Op.FORM, fields, body)

    # What a form holds.

    def _subtitle(self, statement):
        return opcode(Op.SUBTITLE, u16(*self._texts(statement, 2)) + u8(0))

    def _text(self, statement):
        prompt, value, help_text = self._texts(statement, 3)
        return opcode(Op.TEXT, u16(prompt, help_text, value))

    def _separator(self, statement):
        statement.tokens.insert(0, (None, Text(SEPARATOR_PROMPT)))
        return self._text(statement)

    def _resetbutton(self, statement):
        store = self._number(statement)
        return opcode(Op.RESET_BUTTON, u16(*self._texts(statement, 2), store), b"")

    def _any_question(self, statement):
        self._question = self._form_set.declared[statement]
        return self._question.encode(self._nested(statement, _IN_QUESTION))

    def _condition(self, statement):
        body = self._expression(statement) + self._nested(statement, self._allowed)
        return opcode(_CONDITIONS[statement.keyword], scope=body)

    def _check(self, statement):
        fields = u16(*self._texts(statement, 1))
        if statement.keyword == "warningif":
            fields += u8(0)  # No time-out.
        return opcode(_CHECKS[statement.keyword], fields, self._expression(statement))

    def _rule(self, statement):
        return opcode(Op.RULE, u8(self._form_set.declared[statement]), self._expression(statement))

    def _label(self, statement):
        return self._extension(ifr.EXTENSION_LABEL, self._number(statement))

    def _locked(self, statement):
        return opcode(Op.LOCKED)

    def _modal(self, statement):
        return opcode(Op.MODAL_TAG)

    def _guid(self, statement):
        return opcode(
            Op.GUID, statement.guid(statement.word("a GUID")) + self._hex_bytes(statement)
        )

    def _raw(self, statement):
        return self._hex_bytes(statement)

    # What a question holds.

    def _option(self, statement):
        return self._add_options(statement, [read_option(self._form_set, statement)])

    def _options(self, statement):
        return self._add_options(statement, read_options(self._form_set, statement))

    def _add_options(self, statement, options):
        if not hasattr(self._question, "option"):
            raise statement.error(f"{self._question.statement.keyword} has no options")
        return b"".join(self._question.option(statement, option) for option in options)

    def _default(self, statement):
        store = self._form_set.number(statement, statement.attribute("store", "0"))
        if statement.children:
            fields = u16(store) + u8(ValueType.OTHER)
            return opcode(Op.DEFAULT, fields, self._nested(statement, {"value"}))
        if not statement.tokens:
            raise statement.error("default needs a value")
        return self._question.default(statement, store, statement.tokens.pop(0)[1])

    def _value(self, statement):
        return opcode(Op.VALUE, scope=self._expression(statement))

    def _read(self, statement):
        return opcode(Op.READ) + self._expression(statement)

    def _write(self, statement):
        return opcode(Op.WRITE) + self._expression(statement)

    def _refresh(self, statement):
        if group := statement.attribute("group"):
            return opcode(Op.REFRESH_ID, statement.guid(group))
        return opcode(Op.REFRESH, u8(self._number(statement)))

    def _device(self, statement):
        return opcode(Op.VARSTORE_DEVICE, u16(*self._texts(statement, 1)))
