#pragma once

#include <string>

#include "base/guid.h"

namespace engine {

// What the controls stand for whose condition tests a variable with the record's GUID.
enum class ListRole : uint32_t {
  None = 0,
  BootOptions = 1,
  ExitAction = 2,
  FormList = 3,
  Languages = 5,
  LegacyGroups = 7,
  Drives = 8,
  DriverPages = 14,
  HealthDrivers = 16,
  HealthControllers = 17,
  DriverOptions = 18,
};

// One entry of the BlobVarstoreList.
struct ListVarstoreRecord {
  Guid guid{};
  ListRole role = ListRole::None;
  std::u16string paths;  // Separated by "|".

  // What choosing such a control does.
  bool acts_by_role = false;
  bool launches_firmware_file = false;  // The file named `guid`.
  bool launches_paths = false;          // The first of `paths` that starts.

  bool notifies_before_expansion = false;
};

}  // namespace engine
