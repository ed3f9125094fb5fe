#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/status.h"
#include "uefi/types.h"

// The package with the pictures of the graphical setup; its ids are in "generated/image_ids.h".
inline constexpr Guid kGuiImagePackage{"CC5840D2-D8EA-459E-BAF4-349AC710EBBE"};

// The board's store of encoded pictures (PNG, BMP or JPEG), grouped in packages. A package is the
// raw section of the firmware file with its GUID.
//
// The data that the getters return belongs to the protocol: it is not to be changed or freed, and
// stays valid until the package is unloaded. They answer EFI_NOT_READY for a package that is not
// loaded and EFI_NOT_FOUND for an id that it lacks.
struct IMAGE_RESOURCE_PROTOCOL {
  static constexpr Guid kGuid{"DE97C321-8C29-4AA7-8543-18F4C3949A18"};

  // The only kind of indexed image: a frame of a sequence with consecutive ids.
  static constexpr uint16_t kSequenceFrame = 28;

  // Loading a loaded package succeeds and changes nothing.
  EFI_STATUS(EFIAPI* LoadPackage)(const Guid* package);
  EFI_STATUS(EFIAPI* UnloadPackage)(const Guid* package);
  void* reserved2[15];
  EFI_STATUS(EFIAPI* GetImage)(const Guid* package, uint16_t id, const void** data, size_t* size);
  void* reserved18;
  // `id` is the frame's own id and `index` its position in the sequence.
  EFI_STATUS(EFIAPI* GetIndexedImage)
  (const Guid* package, uint16_t id, uint16_t kind, uint16_t index, const void** data,
   size_t* size);
};
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImage) == 17 * sizeof(void*));
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetIndexedImage) == 19 * sizeof(void*));
