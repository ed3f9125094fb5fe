"""Turns an expression, written in Python's syntax, into IFR's postfix opcodes."""

import ast

from .ifr import SCOPE_BIT, Op, number_bytes, number_type, opcode, u8, u16
from .syntax import Text

_OPERATORS = {
    ast.And: Op.AND,
    ast.Or: Op.OR,
    ast.Not: Op.NOT,
    ast.Invert: Op.BITWISE_NOT,
    ast.BitAnd: Op.BITWISE_AND,
    ast.BitOr: Op.BITWISE_OR,
    ast.LShift: Op.SHIFT_LEFT,
    ast.RShift: Op.SHIFT_RIGHT,
    ast.Add: Op.ADD,
    ast.Sub: Op.SUBTRACT,
    ast.Mult: Op.MULTIPLY,
    ast.Div: Op.DIVIDE,
    ast.Mod: Op.MODULO,
    ast.Eq: Op.EQUAL,
    ast.NotEq: Op.NOT_EQUAL,
    ast.Gt: Op.GREATER_THAN,
    ast.GtE: Op.GREATER_EQUAL,
    ast.Lt: Op.LESS_THAN,
    ast.LtE: Op.LESS_EQUAL,
}
_NAMED_VALUES = {
    name.lower(): Op[name] for name in "TRUE FALSE ZERO ONE ONES UNDEFINED VERSION THIS".split()
}
# Name: opcode, number of operands, and whether a format byte may follow them.
_FUNCTIONS = {
    "length": (Op.LENGTH, 1, False),
    "lower": (Op.TO_LOWER, 1, False),
    "upper": (Op.TO_UPPER, 1, False),
    "uint": (Op.TO_UINT, 1, False),
    "boolean": (Op.TO_BOOLEAN, 1, False),
    "string": (Op.TO_STRING, 1, True),
    "stringref": (Op.STRING_REF2, 1, False),
    "questionref": (Op.QUESTION_REF2, 1, False),
    "catenate": (Op.CATENATE, 2, False),
    "match": (Op.MATCH, 2, False),
    "mid": (Op.MID, 3, False),
    "token": (Op.TOKEN, 3, False),
    "find": (Op.FIND, 3, True),
    "span": (Op.SPAN, 3, True),
}
_CONSTANTS = {1: Op.UINT8, 2: Op.UINT16, 4: Op.UINT32, 8: Op.UINT64}


def encode_expression(form_set, statement):
    """The statement's expression. One of several opcodes is a scope of its own, as is customary."""
    try:
        tree = ast.parse(statement.expression, mode="eval").body
    except SyntaxError:
        raise statement.error(f"cannot read the expression '{statement.expression}'") from None
    code = _Encoder(form_set, statement).encode(tree)
    if code[1] == len(code):
        return code
    return bytes([code[0], code[1] | SCOPE_BIT]) + code[2:] + opcode(Op.END)


class _Encoder:
    def __init__(self, form_set, statement):
        self._form_set = form_set
        self._statement = statement

    def encode(self, node):
        if (number := self._number(node)) is not None:
            width = next((width for width in (1, 2, 4) if number < 1 << 8 * width), 8)
            return opcode(_CONSTANTS[width], number_bytes(number, width))
        if (question := self._question(node)) is not None:
            return opcode(Op.QUESTION_REF1, u16(question))
        match node:
            case ast.Constant(value=str(text)):
                return opcode(Op.STRING_REF1, self._string(text))
            case ast.Name(id=name) if name in _NAMED_VALUES:
                return opcode(_NAMED_VALUES[name])
            case ast.Name(id=name) if name in self._form_set.rules:
                return opcode(Op.RULE_REF, u8(self._form_set.rules[name]))
            case ast.BoolOp(op=operator, values=[first, *others]):
                return self.encode(first) + b"".join(self._apply(operator, o) for o in others)
            case ast.UnaryOp(op=operator, operand=operand):
                return self._apply(operator, operand)
            case ast.BinOp(op=operator, left=left, right=right):
                return self._apply(operator, left, right)
            case ast.Compare(ops=[operator], left=left, comparators=[right]):
                return self._compare(operator, left, right)
            case ast.IfExp(test=test, body=chosen, orelse=otherwise):
                return self._all(test, chosen, otherwise) + opcode(Op.CONDITIONAL)
            case ast.Call(func=ast.Name(id=name), args=arguments, keywords=[]):
                return self._call(node, name, arguments)
        raise self._unknown(node)

    def _all(self, *nodes):
        return b"".join(map(self.encode, nodes))

    def _apply(self, operator, *operands):
        if type(operator) not in _OPERATORS:
            raise self._statement.error(f"IFR has no such operator: {type(operator).__name__}")
        return self._all(*operands) + opcode(_OPERATORS[type(operator)])

    def _compare(self, operator, left, right):
        """Prefers the short opcodes: browsers recognise special questions by them."""
        question = self._question(left)
        negation = opcode(Op.NOT) if isinstance(operator, ast.NotEq | ast.NotIn) else b""
        if question is not None and isinstance(operator, ast.Eq | ast.NotEq):
            if (number := self._number(right)) is not None and number <= 0xFFFF:
                return opcode(Op.EQ_ID_VAL, u16(question, number)) + negation
            if (other := self._question(right)) is not None:
                return opcode(Op.EQ_ID_ID, u16(question, other)) + negation
        if question is not None and isinstance(operator, ast.In | ast.NotIn):
            values = [self._constant(item) for item in getattr(right, "elts", [right])]
            return opcode(Op.EQ_ID_VAL_LIST, u16(question, len(values), *values)) + negation
        return self._apply(operator, left, right)

    def _call(self, node, name, arguments):
        if name in _FUNCTIONS:
            code, count, has_format = _FUNCTIONS[name]
            if len(arguments) in (count, count + has_format):
                formats = [self._constant(extra) for extra in arguments[count:]] or [0]
                return self._all(*arguments[:count]) + opcode(code, u8(*formats) * has_format)
        match name, arguments:
            case "u8" | "u16" | "u32" | "u64", [value]:
                width = int(name[1:]) // 8
                return opcode(_CONSTANTS[width], number_bytes(self._constant(value), width))
            case "get", [target]:
                return opcode(Op.GET, self._storage(target))
            case "set", [target, value]:
                return self.encode(value) + opcode(Op.SET, self._storage(target))
            case "map", [value, ast.Dict(keys=keys, values=results)]:
                pairs = b"".join(self._all(*pair) for pair in zip(keys, results))
                return self.encode(value) + opcode(Op.MAP, scope=pairs)
            case "elsewhere", [question, ast.Constant(value=str(guid)), *path] if len(path) < 2:
                device = self._string(ast.literal_eval(path[0])) if path else u16(0)
                fields = device + self._statement.guid(guid)
                return self.encode(question) + opcode(Op.QUESTION_REF3, fields)
        raise self._unknown(node)

    def _storage(self, node):
        store, offset, width = self._form_set.locate(self._statement, ast.unparse(node))
        return u16(store.id, offset) + u8(number_type(width))

    def _string(self, text):
        return u16(self._form_set.strings.id(self._statement, Text(str(text))))

    def _number(self, node):
        match node:
            case ast.Constant(value=int(number)) if not isinstance(number, bool):
                return number
            case ast.Name(id=name):
                return self._form_set.constants.get(name)
        return None

    def _constant(self, node):
        if (number := self._number(node)) is None:
            raise self._statement.error(f"'{ast.unparse(node)}' is not a constant")
        return number

    def _question(self, node):
        match node:
            case ast.Call(func=ast.Name(id="question"), args=[number]):
                return self._constant(number)
            case ast.Name() | ast.Attribute() | ast.Subscript():
                return self._form_set.question_ids.get(ast.unparse(node))
        return None

    def _unknown(self, node):
        return self._statement.error(f"'{ast.unparse(node)}' is no question, constant or function")
