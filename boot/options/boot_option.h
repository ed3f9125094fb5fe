#pragma once

#include <string>
#include <vector>

#include "platform/firmware/device_path.h"
#include "uefi/legacy_bios.h"

namespace boot {

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

struct BbsDevice {
  uint16_t bbs_index = 0;
  std::u16string name;
};

// One Boot#### or Driver#### variable. A legacy option stands for a whole group of devices.
struct BootOption {
  uint16_t number = 0;
  std::u16string variable_name;  // As it is stored, in whatever case.
  uint32_t attributes = 0;
  std::u16string description;
  platform::DevicePath path;
  Bytes further_paths;  // The rest of the option's path list.
  Bytes optional_data;

  // Where a legacy option's group starts in the legacy device order, in bytes.
  size_t legacy_group_offset = 0;
  // Empty for a legacy option that found no group.
  std::vector<BbsDevice> devices;

  bool active() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool hidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
  bool legacy() const;
  // Of a legacy option.
  BbsType bbs_type() const;
  // How many boot entries the option stands for.
  size_t entry_count() const { return legacy() ? devices.size() : 1; }
};

// Reads a load option; the number and the variable's name are left to the caller.
Result<BootOption> ParseLoadOption(ByteSpan bytes);

bool IsLegacyPath(const platform::DevicePath& path);

}  // namespace boot
