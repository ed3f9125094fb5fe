#include "utilities/net/ipv4_text.h"

namespace utilities::net {
namespace {

constexpr size_t kTextLimit = 127;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view wide) {
  std::string text;
  for (const char16_t unit : wide.substr(0, kTextLimit)) {
    if (unit == 0) break;
    text.push_back(static_cast<char>(unit & 0xFF));
  }
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  EFI_IPv4_ADDRESS address{};
  for (size_t part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at + 1 >= text.size() || text[at] != '.' || !IsDigit(text[at + 1])) return std::nullopt;
      ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
    unsigned value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      if (value > 255) return std::nullopt;
    }
    address.Addr[part] = static_cast<uint8_t>(value);
  }
  if (at < text.size() && !IsBlank(text[at])) return std::nullopt;
  return address;
}

}  // namespace utilities::net
