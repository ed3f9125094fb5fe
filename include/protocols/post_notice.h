#pragma once

#include "uefi/types.h"

// A board's notices at the end of POST, such as a failed fan, which may offer to enter setup.
struct POST_NOTICE_PROTOCOL {
  static constexpr Guid kGuid{"3EBBF3E6-455B-4526-8645-AE5DF327FBCD"};

  // Query's result when setup is to be entered whatever the answer.
  static constexpr EFI_STATUS kEnterSetup = 0x88000001;

  uint8_t reserved0;
  uint8_t first_request;  // 1: there is something to ask the user.
  uint8_t second_request;
  // An answer of 1 asks for setup.
  EFI_STATUS(EFIAPI* Query)(uint8_t* answer);
  void* reserved1[2];
  EFI_STATUS(EFIAPI* Start)();
};
static_assert(offsetof(POST_NOTICE_PROTOCOL, Query) == 8 &&
              offsetof(POST_NOTICE_PROTOCOL, Start) == 32);

struct POST_NOTICE_CHECK_PROTOCOL {
  static constexpr Guid kGuid{"E9B69347-0A01-43BE-99C1-85C0E146D4E0"};

  // Success lets the notices be shown.
  EFI_STATUS(EFIAPI* Check)(POST_NOTICE_PROTOCOL* notices);
};
