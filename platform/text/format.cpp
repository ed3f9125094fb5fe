#include "platform/text/format.h"

#include <algorithm>

#include "platform/text/status_names.h"
#include "platform/text/strings.h"

namespace platform {
namespace {

// Formats also come from other drivers' string packages.
constexpr int32_t kMaxWidth = 1024;

struct Field {
  char16_t pad = u' ';
  int32_t width = 0;
  bool is_64_bit = false;
};

std::u16string Digits(uint64_t value, unsigned base) {
  std::u16string digits;
  do {
    digits.push_back(u"0123456789abcdef"[value % base]);
    value /= base;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::u16string Padded(std::u16string digits, bool negative, const Field& field) {
  const size_t length = digits.size() + (negative ? 1 : 0);
  const size_t width = std::clamp(field.width, 0, kMaxWidth);
  const std::u16string padding(width > length ? width - length : 0, field.pad);
  const std::u16string sign = negative ? u"-" : u"";
  return (field.pad == u'0' ? sign + padding : padding + sign) + std::move(digits);
}

std::u16string Decimal(uint64_t bits, const Field& field) {
  const int64_t value = field.is_64_bit ? static_cast<int64_t>(bits) : static_cast<int32_t>(bits);
  const auto magnitude = static_cast<uint64_t>(value);
  return Padded(Digits(value < 0 ? 0 - magnitude : magnitude, 10), value < 0, field);
}

std::u16string Hexadecimal(uint64_t bits, const Field& field) {
  return Padded(Digits(field.is_64_bit ? bits : static_cast<uint32_t>(bits), 16), false, field);
}

std::u16string GuidText(const Guid& guid) {
  const auto& b = guid.data4;
  return WideSPrint(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.data1, guid.data2,
                    guid.data3, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

std::u16string StatusText(EFI_STATUS status) {
  const char* name = StatusToName(status);
  return name != nullptr ? ToWide(name) : WideSPrint(u"Status Code(%X)", status);
}

class Formatter {
 public:
  Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  std::u16string Run() {
    std::u16string out;
    while (!format_.empty()) {
      if (!Skip(u'%')) {
        out.push_back(NextCharacter());
        continue;
      }
      const Field field = ReadField();
      if (!format_.empty()) out += Convert(NextCharacter(), field);
    }
    return out;
  }

 private:
  char16_t NextCharacter() {
    const char16_t c = format_.front();
    format_.remove_prefix(1);
    return c;
  }

  bool Skip(char16_t c) {
    if (!format_.starts_with(c)) return false;
    format_.remove_prefix(1);
    return true;
  }

  FormatArgument NextArgument() {
    if (arguments_.empty()) return {};
    const FormatArgument argument = arguments_.front();
    arguments_ = arguments_.subspan(1);
    return argument;
  }

  Field ReadField() {
    Field field;
    if (Skip(u'0')) field.pad = u'0';
    // A width may come with blanks and a sign, as the decimal reader takes them; a negative one
    // pads nothing.
    if (Skip(u'*')) {
      field.width = static_cast<int32_t>(NextArgument().number);
    } else {
      field.width = WideDecimalToInt(format_, &format_);
    }
    field.is_64_bit = Skip(u'l');
    return field;
  }

  std::u16string NextText() {
    const FormatArgument text = NextArgument();
    return text.kind == FormatArgument::Kind::Ascii ? ToWide(text.ascii)
                                                    : std::u16string(text.wide);
  }

  std::u16string Convert(char16_t conversion, const Field& field) {
    switch (conversion) {
      case u's':
      case u'S':
      case u'a':
        return NextText();
      case u'c':
        return {static_cast<char16_t>(NextArgument().number)};
      case u'g':
        return GuidText(NextArgument().guid);
      case u'G':
        return ToUpper(GuidText(NextArgument().guid));
      case u'r':
        return StatusText(NextArgument().number);
      case u'd':
      case u'i':
        return Decimal(NextArgument().number, field);
      case u'x':
        return Hexadecimal(NextArgument().number, field);
      case u'X':
        return ToUpper(Hexadecimal(NextArgument().number, field));
      default:
        return {conversion};
    }
  }

  std::u16string_view format_;
  std::span<const FormatArgument> arguments_;
};

}  // namespace

std::u16string WideVSPrint(std::u16string_view format, std::span<const FormatArgument> arguments) {
  return Formatter(format, arguments).Run();
}

}  // namespace platform
