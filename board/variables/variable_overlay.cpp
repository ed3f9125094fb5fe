#include "board/variables/variable_overlay.h"

#include <algorithm>
#include <string_view>

#include "base/resident.h"

namespace board {
namespace {

struct Shadow {
  std::u16string_view name;
  uint32_t attributes = 0;
  Bytes data = {};
};

struct Overlay {
  Overlay() = default;
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;
  ~Overlay() { Runtime() = original; }

  EFI_RUNTIME_SERVICES original = Runtime();
  Shadow shadows[2] = {{u"PlatformLangCodes"}, {u"OsIndicationsSupported"}};
  Event end_of_boot_services;
};

bool IsGlobal(const char16_t* name, const Guid* vendor, std::u16string_view wanted) {
  return name != nullptr && vendor != nullptr && *vendor == kGlobalVariableGuid && name == wanted;
}

Shadow* FindShadow(const char16_t* name, const Guid* vendor) {
  for (Shadow& shadow : Resident<Overlay>().shadows) {
    if (IsGlobal(name, vendor, shadow.name)) return &shadow;
  }
  return nullptr;
}

EFI_STATUS EFIAPI GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes,
                              size_t* size, void* data) {
  const Shadow* shadow = FindShadow(name, vendor);
  if (shadow == nullptr || shadow->data.empty() || size == nullptr) {
    return Resident<Overlay>().original.GetVariable(name, vendor, attributes, size, data);
  }
  if (attributes != nullptr) *attributes = shadow->attributes;
  if (std::exchange(*size, shadow->data.size()) < shadow->data.size()) return EFI_BUFFER_TOO_SMALL;
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  std::copy(shadow->data.begin(), shadow->data.end(), static_cast<uint8_t*>(data));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes,
                              size_t size, const void* data) {
  constexpr size_t kLargestShadow = 1024;
  const auto set = Resident<Overlay>().original.SetVariable;
  const EFI_STATUS status = set(name, vendor, attributes, size, data);
  if (!IsError(status) && IsGlobal(name, vendor, kPlatformLanguage.name)) {
    set(kChosenLanguage.name, &kChosenLanguage.vendor, platform::kStoredVariable, size, data);
  }
  Shadow* shadow = FindShadow(name, vendor);
  if (status != EFI_WRITE_PROTECTED || shadow == nullptr || size > kLargestShadow) return status;
  shadow->attributes = attributes;
  shadow->data = Copy({static_cast<const uint8_t*>(data), size});
  return EFI_SUCCESS;
}

// The operating system takes this image's memory over.
void EFIAPI Withdraw(EFI_EVENT /*event*/, void* /*context*/) {
  Runtime() = Resident<Overlay>().original;
}

}  // namespace

EFI_STATUS StartVariableOverlay() {
  Resident<Overlay>().end_of_boot_services =
      TRY(Event::Create(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, Withdraw));
  EFI_RUNTIME_SERVICES& table = Runtime();
  table.GetVariable = GetVariable;
  table.SetVariable = SetVariable;
  table.Hdr.CRC32 = 0;
  return Boot().CalculateCrc32(&table, table.Hdr.HeaderSize, &table.Hdr.CRC32);
}

}  // namespace board
