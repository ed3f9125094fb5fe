#pragma once

#include "uefi/types.h"

// Installed under the GUID of the kind of section that it unpacks.
struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
  // The output is pool memory that the caller frees.
  EFI_STATUS(EFIAPI* ExtractSection)
  (const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self, const void* section, void** output,
   size_t* output_size, uint32_t* authentication);
};
