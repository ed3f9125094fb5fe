#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "uefi/network.h"

namespace utilities::net {

// Dotted decimal, with blanks before it and an end or a blank after the fourth number. Nothing
// for any other text.
std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view text);

}  // namespace utilities::net
