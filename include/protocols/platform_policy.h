#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// Records that the platform publishes as protocols, to steer the setup driver.

struct PASSWORD_POLICY_PROTOCOL {
  static constexpr Guid kGuid{"0302CB4F-AF05-4A16-99A9-31ADCF870890"};

  uint8_t enabled;  // While 0, the rest says nothing.
  uint8_t reserved[68];
  uint8_t ask_at_boot;
};
static_assert(offsetof(PASSWORD_POLICY_PROTOCOL, ask_at_boot) == 69);

// A reset that a driver needs, put off until the POST screen is up.
struct RESET_REQUEST_PROTOCOL {
  static constexpr Guid kGuid{"6CECD5BB-28B5-479A-9532-699B9A0912DE"};

  uint8_t requested;
  uint8_t reset_type;
};

// The TPM driver's state, which loading setup's defaults must not change.
struct TPM_POLICY_PROTOCOL {
  static constexpr Guid kGuid{"BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"};
  // Of the variable PCRBitmap, whose first 32 bits tell the active banks.
  static constexpr Guid kPcrBitmapGuid{"70FFF0FF-A543-45B9-8BE3-1BDB90412080"};

  uint8_t reserved0[3];
  uint8_t tpm20_device;
  uint8_t enable;
  uint8_t reserved1[3];
  uint8_t support;
  uint8_t pending_operation;
  uint8_t enabled_state;
  uint8_t active_state;
  uint8_t owned_state;
  uint8_t hardware;
  uint8_t error;
  uint8_t reserved2[4];
  uint8_t device_type;
  uint8_t reserved3[3];
  uint8_t interface_type;
  uint32_t supported_banks;  // One bit for each of five hash algorithms.
};
static_assert(offsetof(TPM_POLICY_PROTOCOL, device_type) == 19 &&
              offsetof(TPM_POLICY_PROTOCOL, supported_banks) == 24);
