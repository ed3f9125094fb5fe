#pragma once

#include <cstdint>

#include "protocols/online_update.h"

// What the online update hands to PPPOEInit: zeroed, with the login filled in. PPPOEInit fills
// the rest, and discovery and PPP keep their progress in it.
struct PppoeConfigData {
  static constexpr size_t kLoginBytes = 41;  // 40 characters and the terminating zero.
  static constexpr uint16_t kLcpRequestLength = 14;
  static constexpr uint16_t kMru = 1492;

  const char* service_name;
  uint32_t service_name_length;
  uint8_t* ac_name;  // From the first PADO that was accepted.
  uint32_t ac_name_length;
  uint8_t* ac_cookie;
  uint32_t ac_cookie_length;
  uint32_t retries;       // Of the current discovery step.
  uint16_t ppp_protocol;  // Of the current PPP step.
  uint16_t lcp_request_length;
  uint16_t mru;
  uint8_t send_mru;
  uint8_t login_name_length;
  uint8_t login_password_length;
  char Login_Name[kLoginBytes];
  char Login_Password[kLoginBytes];
  EFI_IPv4_ADDRESS peer_address;
  EFI_IPv4_ADDRESS primary_dns;
  EFI_IPv4_ADDRESS secondary_dns;
};
