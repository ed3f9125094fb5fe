#pragma once

#include "uefi/unicode_collation.h"

namespace host {

// English collation, without the FAT name operations.
EFI_UNICODE_COLLATION_PROTOCOL EnglishCollation();

}  // namespace host
