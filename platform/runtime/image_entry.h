#pragma once

#include "uefi/types.h"

// Each firmware image defines this once. The start-up code calls it with the image relocated and
// the system table set, and releases the image's resident state if it fails.
EFI_STATUS ImageMain(EFI_HANDLE image);
