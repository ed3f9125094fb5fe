#include "engine/ifr/string_operators.h"

#include "base/services.h"
#include "platform/firmware/collation.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

using Type = ExprValue::Type;
constexpr size_t kNone = std::u16string::npos;

// A handful of DUP and CATENATE opcodes could otherwise use up all memory.
constexpr size_t kMaxTextLength = 4096;

enum class TextFormat : uint8_t { Unsigned, Signed, LowerHex, UpperHex };
enum class FindFormat : uint8_t { CaseSensitive, CaseInsensitive };
enum class SpanFlags : uint8_t { FirstMatching, FirstNonMatching };

// The byte that follows the header.
template <typename Enum>
Enum OptionOf(Opcode opcode) {
  return opcode.As<Enum>(sizeof(EFI_IFR_OP_HEADER));
}

Result<std::u16string> TextOf(ExprValue value, EFI_STATUS wrong_type = EFI_UNSUPPORTED) {
  if (value.type != Type::String) return Error(wrong_type);
  if (!value.text) return Error(EFI_NOT_FOUND);
  return std::move(*value.text);
}

Result<std::u16string> PopText(ValueStack& stack) { return TextOf(TRY(stack.PopValue())); }

Result<uint64_t> PopNumber(ValueStack& stack) {
  const ExprValue value = TRY(stack.PopValue());
  if (!value.IsNumber()) return Error(EFI_UNSUPPORTED);
  return value.number;
}

Result<ExprValue> ExprChangeCase(Opcode opcode, ValueStack& stack) {
  std::u16string text = TRY(PopText(stack));
  auto* collation = TRY(platform::LocateUnicodeCollation());
  (opcode.code() == IfrOp::ToUpper ? collation->StrUpr : collation->StrLwr)(collation, text.data());
  return ExprValue::String(std::move(text));
}

Result<ExprValue> ExprToString(Opcode opcode, ValueStack& stack) {
  ExprValue value = TRY(stack.PopValue());
  if (value.type == Type::String) return value;
  if (value.type == Type::Boolean) return ExprValue::String(value.IsTrue() ? u"True" : u"False");
  if (!value.IsNumber()) return Error(EFI_UNSUPPORTED);
  switch (OptionOf<TextFormat>(opcode)) {
    case TextFormat::Unsigned:
    case TextFormat::Signed:
      return ExprValue::String(platform::WideSPrint(u"%ld", value.number));
    case TextFormat::LowerHex:
      return ExprValue::String(platform::WideSPrint(u"%lx", value.number));
    case TextFormat::UpperHex:
      return ExprValue::String(platform::WideSPrint(u"%lX", value.number));
  }
  return Error(EFI_UNSUPPORTED);
}

// Hexadecimal behind the first "0x", and decimal without one.
Result<ExprValue> ExprToUint(Opcode /*opcode*/, ValueStack& stack) {
  ExprValue value = TRY(stack.PopValue());
  if (value.IsScalar()) return ExprValue::Number(value.number);
  const std::u16string text = platform::ToUpper(TRY(TextOf(std::move(value))));
  const size_t prefix = text.find(u"0X");
  const uint64_t base = prefix != kNone ? 16 : 10;
  const std::u16string_view digits =
      prefix != kNone ? std::u16string_view(text).substr(prefix + 2) : platform::Trim(text);
  uint64_t number = 0;
  for (const char16_t c : digits) {
    const auto digit = platform::HexDigitValue(c);
    if (!digit || *digit >= base) break;
    number = number * base + *digit;
  }
  return ExprValue::Number(number);
}

Result<ExprValue> ExprToBoolean(Opcode /*opcode*/, ValueStack& stack) {
  ExprValue value = TRY(stack.PopValue());
  if (value.IsScalar()) return ExprValue::Boolean(value.IsTrue());
  if (value.type != Type::String) return value;
  if (!value.text) return Error(EFI_INVALID_PARAMETER);
  if (value.text != u"true" && value.text != u"false") return ExprValue();
  return ExprValue::Boolean(value.text == u"true");
}

Result<ExprValue> ExprLength(Opcode /*opcode*/, ValueStack& stack) {
  ExprValue value = TRY(stack.PopValue());
  return ExprValue::Number(TRY(TextOf(std::move(value), EFI_INVALID_PARAMETER)).size());
}

Result<ExprValue> ExprCatenate(Opcode /*opcode*/, ValueStack& stack) {
  const std::u16string right = TRY(PopText(stack));
  const std::u16string left = TRY(PopText(stack));
  if (left.size() + right.size() > kMaxTextLength) return Error(EFI_OUT_OF_RESOURCES);
  return ExprValue::String(left + right);
}

Result<ExprValue> ExprMatch(Opcode /*opcode*/, ValueStack& stack) {
  const std::u16string text = TRY(PopText(stack));
  const std::u16string pattern = TRY(PopText(stack));
  auto* collation = TRY(platform::LocateUnicodeCollation());
  return ExprValue::Boolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

Result<ExprValue> ExprFind(Opcode opcode, ValueStack& stack) {
  const auto format = OptionOf<FindFormat>(opcode);
  if (format > FindFormat::CaseInsensitive) return Error(EFI_UNSUPPORTED);
  const uint64_t start = TRY(PopNumber(stack));
  std::u16string wanted = TRY(PopText(stack));
  std::u16string text = TRY(PopText(stack));
  if (format == FindFormat::CaseInsensitive) {
    wanted = platform::ToUpper(std::move(wanted));
    text = platform::ToUpper(std::move(text));
  }
  return ExprValue::Number(start < text.size() ? text.find(wanted, start) : kNone);
}

Result<ExprValue> ExprMid(Opcode /*opcode*/, ValueStack& stack) {
  const uint64_t length = TRY(PopNumber(stack));
  const uint64_t start = TRY(PopNumber(stack));
  const std::u16string text = TRY(PopText(stack));
  return ExprValue::String(start < text.size() ? text.substr(start, length) : u"");
}

Result<ExprValue> ExprToken(Opcode /*opcode*/, ValueStack& stack) {
  const uint64_t index = TRY(PopNumber(stack));
  const std::u16string delimiter = TRY(PopText(stack));
  const std::u16string text = TRY(PopText(stack));
  const auto next = [&](size_t from) {
    return delimiter.empty() ? kNone : text.find(delimiter, from);
  };
  size_t start = 0;
  for (uint64_t piece = 0; piece < index; ++piece) {
    const size_t end = next(start);
    if (end == kNone) return ExprValue::String(u"");
    start = end + delimiter.size();
  }
  return ExprValue::String(text.substr(start, next(start) - start));
}

Result<ExprValue> ExprSpan(Opcode opcode, ValueStack& stack) {
  size_t position = TRY(PopNumber(stack));
  const std::u16string ranges = TRY(PopText(stack));
  const std::u16string text = TRY(PopText(stack));
  if (position >= text.size()) return Error(EFI_UNSUPPORTED);
  const bool wanted_inside = OptionOf<SpanFlags>(opcode) == SpanFlags::FirstMatching;
  for (; position < text.size(); ++position) {
    for (size_t pair = 0; pair + 1 < ranges.size(); pair += 2) {
      const bool inside = text[position] >= ranges[pair] && text[position] <= ranges[pair + 1];
      if (inside == wanted_inside) return ExprValue::Number(position);
    }
  }
  return ExprValue::Number(position);
}

using Operator = Result<ExprValue> (*)(Opcode, ValueStack&);

Operator FindOperator(IfrOp wanted) {
  static constexpr std::pair<IfrOp, Operator> kOperators[] = {
      {IfrOp::ToUpper, ExprChangeCase},  {IfrOp::ToLower, ExprChangeCase},
      {IfrOp::ToString, ExprToString},   {IfrOp::ToUint, ExprToUint},
      {IfrOp::ToBoolean, ExprToBoolean}, {IfrOp::Length, ExprLength},
      {IfrOp::Catenate, ExprCatenate},   {IfrOp::Match, ExprMatch},
      {IfrOp::Find, ExprFind},           {IfrOp::Mid, ExprMid},
      {IfrOp::Token, ExprToken},         {IfrOp::Span, ExprSpan},
  };
  for (const auto& [code, apply] : kOperators) {
    if (code == wanted) return apply;
  }
  return nullptr;
}

}  // namespace

bool IsStringOperator(IfrOp code) { return FindOperator(code) != nullptr; }

Result<ExprValue> ApplyStringOperator(Opcode opcode, ValueStack& stack) {
  const Operator apply = FindOperator(opcode.code());
  if (apply == nullptr) return Error(EFI_UNSUPPORTED);
  return apply(opcode, stack);
}

}  // namespace engine
