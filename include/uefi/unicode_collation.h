#pragma once

#include "uefi/types.h"

// Case rules for text and file names. The two editions differ only in how they name languages.
struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr Guid kGuid{"A4C751FC-23AE-4C3E-92E9-4964CF63F349"};
  static constexpr Guid kFirstEditionGuid{"1D85CD7F-F43D-11D2-9A0C-0090273FC14D"};
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  intptr_t(EFIAPI* StriColl)(Self* self, const char16_t* left, const char16_t* right);
  bool(EFIAPI* MetaiMatch)(Self* self, const char16_t* text, const char16_t* pattern);
  void(EFIAPI* StrLwr)(Self* self, char16_t* text);
  void(EFIAPI* StrUpr)(Self* self, char16_t* text);
  void(EFIAPI* FatToStr)(Self* self, size_t fat_size, const char* fat, char16_t* text);
  bool(EFIAPI* StrToFat)(Self* self, const char16_t* text, size_t fat_size, char* fat);
  const char* SupportedLanguages;
};
