#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/network.h"

// Where the Internet update looks for new firmware. The names under the reserved top-level
// domain "invalid" resolve nowhere: a product sets its own servers here.
namespace settings {

// Chosen while FTMActiveFlag is unreadable or 1 (the factory's test image), with "/staging/".
inline constexpr char kUploadServerHost[] = "upload.update.invalid";
// Chosen for every other value of the flag, with "/release/".
inline constexpr char kDownloadServerHost[] = "download.update.invalid";
// The name that the DNS client's second lookup resolves; the update itself never asks for it.
inline constexpr char kIndexServerHost[] = "index.update.invalid";

// The only DNS server asked over DHCP. Over PPPoE or a fixed address, the server that the
// concentrator or the user named is asked first, and this one when none was named or the named
// one does not answer.
// 192.0.2.53 lies in a block reserved for documentation, so out of the box nothing is asked.
inline constexpr EFI_IPv4_ADDRESS kPublicDnsServer{{192, 0, 2, 53}};

// The board's name in the index path: /firmware/idx/release/<model>.idx.
inline constexpr char kUpdateModelName[] = "KR350-PLUS";

// What the PPPoE account boxes accept, in characters.
inline constexpr size_t kPppoeAccountLength = 40;
inline constexpr size_t kPppoePasswordLength = 40;

}  // namespace settings
