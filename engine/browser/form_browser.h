#pragma once

#include <string>

#include "base/bytes.h"
#include "base/guid.h"
#include "uefi/types.h"

// The form browser protocol that other drivers call.
namespace engine {

// Installs the protocol on `handle`, in place of one that another driver installed earlier. When
// the image unloads, or this fails, that other one is put back.
EFI_STATUS InstallFormBrowser(EFI_HANDLE handle);

// Replaces the unsaved values of a variable store in the open form browser. Works only during a
// driver's callback.
EFI_STATUS SetBrowserData(ByteSpan block, const Guid& store_guid, const std::u16string& store_name);

}  // namespace engine
