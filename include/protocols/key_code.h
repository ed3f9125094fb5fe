#pragma once

#include "uefi/types.h"

// The physical keys (values of UEFI's EFI_KEY) that the text edit fields tell apart.
enum class PhysicalKey : uint32_t { None = 0, CapsLock = 0x1F, NumLock = 0x55, ScrollLock = 0x67 };

// One key stroke, as the platform's keyboard driver reports it.
struct KeyRecord {
  static constexpr uint8_t kStateExposed = 0x40;

  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
  PhysicalKey physical_key = PhysicalKey::None;
  uint32_t driver_data = 0;

  // A change of a modifier alone, which counts as no key.
  bool IsModifierOnly() const {
    return (toggle_state & kStateExposed) != 0 && scan_code == 0 && character == 0;
  }
};
static_assert(sizeof(KeyRecord) == 20 && offsetof(KeyRecord, physical_key) == 12);

// Published by the platform's keyboard driver on the console-input handle.
struct KEY_CODE_PROTOCOL {
  static constexpr Guid kGuid{"0ADFB62D-FF74-484C-8944-F85C4BEA87A8"};

  EFI_STATUS(EFIAPI* Reset)(KEY_CODE_PROTOCOL* self, bool extended_verification);
  // Never waits, and works up to TPL_CALLBACK.
  EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_PROTOCOL* self, KeyRecord* key);
  EFI_EVENT WaitForKey;
};
