#include "board/variables/form_variables.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "platform/firmware/variables.h"
#include "platform/text/strings.h"

namespace board {
namespace {

constexpr Guid kDefaultsGuid{"4599D26F-1A11-49B8-B91F-858745CFF824"};

struct [[gnu::packed]] NvarHeader {
  static constexpr uint8_t kValid = 0x80;
  static constexpr uint8_t kAsciiName = 0x02;

  char signature[4] = {'N', 'V', 'A', 'R'};
  uint16_t size = 0;
  uint8_t next[3] = {0xFF, 0xFF, 0xFF};  // There is no newer value.
  uint8_t flags = kValid | kAsciiName;
  uint8_t guid_index = 0;
};
static_assert(sizeof(NvarHeader) == 11);

using DefaultsMember = ByteSpan FormVariable::*;

// The records, then the table of their GUIDs, which is counted from the end.
Bytes BuildDefaultsImage(std::span<const FormVariable> variables, DefaultsMember defaults) {
  ByteWriter image;
  std::vector<Guid> guids;
  for (const FormVariable& variable : variables) {
    if ((variable.attributes & EFI_VARIABLE_NON_VOLATILE) == 0) continue;
    const std::string name = platform::ToAscii(variable.name);
    NvarHeader header;
    header.size = sizeof(header) + name.size() + 1 + (variable.*defaults).size();
    header.guid_index = std::find(guids.begin(), guids.end(), variable.guid) - guids.begin();
    if (header.guid_index == guids.size()) guids.push_back(variable.guid);
    image.Write(header).AsciiString(name).Append(variable.*defaults);
  }
  // Erased flash ends the records.
  image.U64(UINT64_MAX).U64(UINT64_MAX);
  std::for_each(guids.rbegin(), guids.rend(), [&](const Guid& guid) { image.Write(guid); });
  return image.Take();
}

EFI_STATUS PublishImage(const char16_t* name, const Bytes& image) {
  const platform::VariableName variable{name, kDefaultsGuid};
  if (SameBytes(platform::ReadVariableAlloc(variable).value_or({}).bytes(), image)) {
    return EFI_SUCCESS;
  }
  return platform::WriteVariable(variable, platform::kStoredVariable, image);
}

}  // namespace

EFI_STATUS CreateFormVariables(std::span<const FormVariable> variables) {
  for (const FormVariable& variable : variables) {
    const platform::VariableName name{variable.name, variable.guid};
    const auto stored = platform::ReadVariableAlloc(name);
    if (stored && stored->size() == variable.standard_defaults.size()) continue;
    if (!stored && stored.status() != EFI_NOT_FOUND) return stored.status();
    // It may have other attributes too.
    TRY(platform::DeleteVariable(name));
    TRY(platform::WriteVariable(name, variable.attributes, variable.standard_defaults));
  }
  return EFI_SUCCESS;
}

EFI_STATUS PublishDefaultsImages(std::span<const FormVariable> variables) {
  TRY(PublishImage(u"StdDefaults",
                   BuildDefaultsImage(variables, &FormVariable::standard_defaults)));
  return PublishImage(u"MfgDefaults",
                      BuildDefaultsImage(variables, &FormVariable::manufacturing_defaults));
}

}  // namespace board
