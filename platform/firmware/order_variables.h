#pragma once

// The variables in which the platform and the driver share the order of legacy devices, and the
// orders that loading the defaults brings back.

#include "platform/firmware/variables.h"

// LegacyDevOrder is a row of groups: this header, then a 16-bit entry for each device.
struct [[gnu::packed]] LegacyGroupHeader {
  uint32_t type;
  uint16_t length;  // Of this field and the device entries.
};
static_assert(sizeof(LegacyGroupHeader) == 6);

inline constexpr Guid kLegacyOrderGuid{"A56074DB-65FE-45F7-BD21-2D2BDD8E9652"};
inline constexpr platform::VariableName kLegacyDevOrderVariable{u"LegacyDevOrder",
                                                                kLegacyOrderGuid};

inline constexpr platform::VariableName kDefaultBootOrderVariable{
    u"DefaultBootOrder", Guid{"45CF35F6-0D6E-4D04-856A-0370A5B16F53"}};
inline constexpr platform::VariableName kDefaultDriverOrderVariable{
    u"DefaultDriverOrder", Guid{"DE788BED-B6E2-4290-BDC8-2ABB65D62178"}};
inline constexpr platform::VariableName kDefaultLegacyDevOrderVariable{
    u"DefaultLegacyDevOrder", Guid{"3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"}};
