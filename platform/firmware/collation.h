#pragma once

#include "base/services.h"
#include "uefi/unicode_collation.h"

namespace platform {

// The second edition of the protocol, or else the first.
inline Result<EFI_UNICODE_COLLATION_PROTOCOL*> LocateUnicodeCollation() {
  using Protocol = EFI_UNICODE_COLLATION_PROTOCOL;
  if (auto* second = Locate<Protocol>()) return second;
  if (auto* first = Locate<Protocol>(Protocol::kFirstEditionGuid)) return first;
  return Error(EFI_NOT_FOUND);
}

}  // namespace platform
