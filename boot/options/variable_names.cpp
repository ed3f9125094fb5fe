#include "boot/options/variable_names.h"

#include "platform/firmware/collation.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"

namespace boot {
namespace {

using Kind = NumberedVariable::Kind;

constexpr size_t kDigits = 4;

constexpr struct {
  Kind kind;
  const char16_t* pattern;
} kPatterns[] = {
    {Kind::Boot, u"boot[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"},
    {Kind::Driver, u"Driver[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"},
    {Kind::Key, u"Key[0-9a-f][0-9a-f][0-9a-f][0-9a-f]"},
};

}  // namespace

Result<std::vector<NumberedVariable>> ListNumberedVariables() {
  auto* collation = TRY(platform::LocateUnicodeCollation());
  std::vector<NumberedVariable> found;
  for (const auto& [name, vendor] : platform::ListVariables()) {
    if (vendor != kGlobalVariableGuid || name.size() <= kDigits) continue;
    const auto number = platform::ParseHex(std::u16string_view(name).substr(name.size() - kDigits));
    if (!number) continue;
    for (const auto& [kind, pattern] : kPatterns) {
      if (collation->MetaiMatch(collation, name.c_str(), pattern)) {
        found.push_back({kind, static_cast<uint16_t>(*number), name});
      }
    }
  }
  return found;
}

}  // namespace boot
