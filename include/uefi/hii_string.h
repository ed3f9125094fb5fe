#pragma once

#include "uefi/types.h"

struct EFI_FONT_INFO;

// The strings of the HII database. Sizes are in bytes and count the terminator; languages are
// RFC 4646 tags, and lists of them are separated by semicolons.
struct EFI_HII_STRING_PROTOCOL {
  static constexpr Guid kGuid{"0FD96974-23AA-4CDC-B9CB-98D17750322A"};
  using Self = EFI_HII_STRING_PROTOCOL;

  EFI_STATUS(EFIAPI* NewString)
  (const Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
   const char16_t* language_name, const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS(EFIAPI* GetString)
  (const Self* self, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
   size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS(EFIAPI* SetString)
  (const Self* self, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
   const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS(EFIAPI* GetLanguages)
  (const Self* self, EFI_HII_HANDLE handle, char* languages, size_t* size);
  EFI_STATUS(EFIAPI* GetSecondaryLanguages)
  (const Self* self, EFI_HII_HANDLE handle, const char* primary, char* languages, size_t* size);
};
