#pragma once

#include <map>
#include <optional>
#include <string>

#include "tests/host_firmware/hii_database.h"

namespace host {

// What configuration routing learns about one store from the forms that declare it.
struct FormStorage {
  struct Default {
    uint16_t offset;
    size_t width;
    uint64_t value;
  };

  uint16_t size = 0;
  std::optional<uint32_t> variable_attributes;  // Set for a store that is a UEFI variable.
  // By default id; only the constant defaults of one-of, numeric and checkbox questions.
  std::map<uint16_t, std::vector<Default>> defaults;
};

std::optional<FormStorage> FindFormStorage(const HiiDatabase::List& list, const Guid& guid,
                                           std::u16string_view name);

}  // namespace host
