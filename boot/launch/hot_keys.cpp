#include "boot/launch/hot_keys.h"

#include <vector>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "boot/options/option_list.h"
#include "boot/options/variable_names.h"
#include "uefi/simple_text_input_ex.h"

namespace boot {
namespace {

// The fixed part of a Key#### variable; the keys follow.
struct [[gnu::packed]] KeyOption {
  uint32_t flags;
  uint32_t boot_option_crc;
  uint16_t boot_option;

  size_t key_count() const { return flags >> 30; }
};
static_assert(sizeof(KeyOption) == 10);

constexpr struct {
  uint32_t flag;
  uint32_t shift_state;
} kModifiers[] = {
    {1U << 8, EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED},
    {1U << 9, EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED},
    {1U << 10, EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED},
    {1U << 11, EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED},
    {1U << 12, EFI_MENU_KEY_PRESSED},
    {1U << 13, EFI_SYS_REQ_PRESSED},
};

std::vector<BootHotKeyEntry>& Table() { return Resident<std::vector<BootHotKeyEntry>>(); }

EFI_STATUS CheckOptionCrc(const KeyOption& header) {
  const std::u16string name = BootVariableName(header.boot_option);
  const PoolBuffer option = TRY(platform::ReadVariableAlloc({name.c_str(), kGlobalVariableGuid}));
  uint32_t crc = 0;
  TRY(Boot().CalculateCrc32(option.data(), option.size(), &crc));
  return crc != 0 && crc == header.boot_option_crc ? EFI_SUCCESS : EFI_CRC_ERROR;
}

Result<BootHotKeyEntry> ReadHotKey(const std::u16string& name) {
  const PoolBuffer stored = TRY(platform::ReadVariableAlloc({name.c_str(), kGlobalVariableGuid}));
  ByteReader in(stored.bytes());
  const auto header = TRY(in.Read<KeyOption>());
  TRY(CheckOptionCrc(header));

  PostKey key{.shift_state = EFI_SHIFT_STATE_VALID};
  for (const auto& [flag, shift_state] : kModifiers) {
    if ((header.flags & flag) != 0) key.shift_state |= shift_state;
  }
  for (size_t i = 0; i < header.key_count(); ++i) {
    key.scan_code |= TRY(in.U16());
    key.character |= TRY(in.U16());
  }
  return BootHotKeyEntry{key, header.boot_option};
}

void AnnounceKeySupport() {
  constexpr platform::VariableName kSupport{u"BootOptionSupport", kGlobalVariableGuid};
  constexpr uint32_t kKeysSupported = 0x1;
  uint32_t attributes = platform::kVolatileRuntimeVariable;
  const uint32_t support = platform::ReadVariableAs<uint32_t>(kSupport, &attributes).value_or(0);
  platform::WriteVariableAs(kSupport, attributes, support | kKeysSupported);
}

}  // namespace

std::span<const BootHotKeyEntry> BootHotKeys() { return Table(); }

void ClearBootHotKeys() { Table().clear(); }

void AddBootHotKey(const std::u16string& variable_name) {
  if (const auto entry = ReadHotKey(variable_name)) Table().push_back(*entry);
}

void LoadBootHotKeys() {
  ClearBootHotKeys();
  AnnounceKeySupport();
  for (const NumberedVariable& variable : ListNumberedVariables().value_or({})) {
    if (variable.kind == NumberedVariable::Kind::Key) AddBootHotKey(variable.name);
  }
}

}  // namespace boot
