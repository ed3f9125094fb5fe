"""Reads a form description into a tree of statements. Indentation gives the nesting."""

import re
import string
import uuid
from dataclasses import dataclass, field

from ..sources import Place, SourceError

_QUOTED = r'"(?:[^"\\]|\\.)*"'
_TOKEN = re.compile(rf'\s*(?:(-?\w+)=)?(?:({_QUOTED})(?:#(\w+))?|([^\s"=]+))(?=\s|$)')
_CODE = re.compile(rf"(?:{_QUOTED}|(?!//).)*")
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b"}

# These end in an expression. The messages come before it.
_MESSAGES_BEFORE_EXPRESSION = dict.fromkeys(
    ["suppressif", "grayoutif", "disableif", "value", "read", "write"], 0
) | dict.fromkeys(["inconsistentif", "nosubmitif", "warningif", "rule"], 1)


@dataclass(frozen=True)
class Text:
    """A quoted text. Its tag is a pinned id or a name."""

    text: str
    tag: str | None = None


@dataclass(eq=False)
class Statement:
    """One line and what is nested in it.

    The accessors remove what they return, so whatever is left at the end is a mistake.
    """

    place: Place
    keyword: str
    tokens: list[tuple[str | None, str | Text]] = field(default_factory=list)
    expression: str = ""
    children: list["Statement"] = field(default_factory=list)

    def error(self, message):
        return SourceError(self.place, message)

    def word(self, what):
        """The leading bare word."""
        if not self.tokens or self.tokens[0][0] or isinstance(self.tokens[0][1], Text):
            raise self.error(f"{self.keyword} needs {what}")
        return self.tokens.pop(0)[1]

    def words(self):
        return self._take(lambda key, value: key is None and isinstance(value, str))

    def flag(self, name):
        return bool(self._take(lambda key, value: key is None and value == name))

    def flags(self, bits):
        """The sum of the values that `bits` gives to the flags present."""
        return sum(bit for name, bit in bits.items() if self.flag(name))

    def attribute(self, name, default=None):
        values = self._take(lambda key, value: key == name)
        if len(values) > 1:
            raise self.error(f"{name}= is given twice")
        return values[0] if values else default

    def texts(self, count):
        """`count` texts, empty where absent. Further ones continue the last, after a space."""
        found = self._take(lambda key, value: key is None and isinstance(value, Text))
        if len(found) > count:
            rest = found[count - 1 :]
            found[count - 1 :] = [Text(" ".join(part.text for part in rest), rest[-1].tag)]
        return found + [Text("")] * (count - len(found))

    def guid(self, text):
        """The bytes of a GUID in registry format."""
        try:
            return uuid.UUID(str(text)).bytes_le
        except ValueError:
            raise self.error(f"'{text}' is not a GUID") from None

    def check_used(self):
        for key, value in self.tokens:
            raise self.error(
                f"{self.keyword} does not take '{key or getattr(value, 'text', value)}'"
            )

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def _take(self, matches):
        taken = [value for key, value in self.tokens if matches(key, value)]
        self.tokens = [token for token in self.tokens if not matches(*token)]
        return taken


def parse_file(path, inputs, including=(), parameters=None):
    """The top-level statements of a file, with includes in place. Adds the files to `inputs`."""
    inputs.append(path)
    top = []
    levels = [(0, top)]
    previous = None
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        place = Place(path, number)
        code = string.Template(_CODE.match(line)[0].strip()).safe_substitute(parameters or {})
        if not code:
            continue
        if previous and re.match(r'(-?\w+=)?"', code):
            previous.tokens += _split(place, code)[0]
            continue
        _enter_level(place, levels, len(line) - len(line.lstrip(" ")), previous)
        previous = _parse_line(place, code)
        if previous.keyword == "include":
            levels[-1][1].extend(_include(previous, inputs, (*including, path.resolve())))
            previous = None
        else:
            levels[-1][1].append(previous)
    return top


def _enter_level(place, levels, indent, previous):
    if indent > levels[-1][0] and previous:
        levels.append((indent, previous.children))
    while indent < levels[-1][0]:
        levels.pop()
    if indent != levels[-1][0]:
        raise SourceError(place, "the indentation matches no enclosing statement")


def _parse_line(place, code):
    keyword, _, rest = code.partition(" ")
    tokens, expression = _split(place, rest, _MESSAGES_BEFORE_EXPRESSION.get(keyword))
    return Statement(place, keyword, tokens, expression)


def _split(place, code, limit=None):
    """Up to `limit` tokens, and the rest of the line."""
    tokens = []
    while code and len(tokens) != limit:
        match = _TOKEN.match(code)
        if not match:
            raise SourceError(place, f"cannot read '{code.strip()}'")
        key, quoted, tag, word = match.groups()
        tokens.append((key, word or Text(_unquote(quoted), tag)))
        code = code[match.end() :]
    return tokens, code.strip()


def _unquote(quoted):
    return re.sub(r"\\(.)", lambda escape: _ESCAPES.get(escape[1], escape[1]), quoted[1:-1])


def _include(statement, inputs, including):
    path = statement.place.path.parent / statement.word("a file name")
    values = {key: statement.attribute(key) for key, _ in list(statement.tokens) if key}
    parameters = {key: getattr(value, "text", value) for key, value in values.items()}
    statement.check_used()
    if not path.is_file():
        raise statement.error(f"there is no file {path}")
    if path.resolve() in including:
        raise statement.error(f"{path} includes itself")
    return parse_file(path, inputs, including, parameters)
