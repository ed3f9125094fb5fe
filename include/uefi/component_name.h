#pragma once

#include "uefi/component_name2.h"

// The older form of the protocol. It differs only in taking three-letter ISO 639-2 languages.
struct EFI_COMPONENT_NAME_PROTOCOL : EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr Guid kGuid{"107A772C-D5E1-11D4-9A46-0090273FC14D"};
};
