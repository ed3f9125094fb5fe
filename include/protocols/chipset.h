#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

struct [[gnu::packed]] ChipsetRecord {
  static constexpr uint8_t kNoPort = 0xFF;

  uint8_t reserved0[28];
  uint8_t port;  // The processor's PCI Express port to which the chipset is wired.
  uint8_t reserved29[8];
  uint32_t id;  // Its device id above its vendor id.
};
static_assert(offsetof(ChipsetRecord, id) == 37);

struct CHIPSET_PROTOCOL {
  static constexpr Guid kGuid{"DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"};

  void* reserved[3];
  const ChipsetRecord* record;
};
