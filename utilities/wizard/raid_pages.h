#pragma once

// The RAID tab's pop-ups. Each is built anew for each showing.

#include <optional>
#include <string>
#include <vector>

#include "frontend/tree/layout.h"

namespace utilities {

// The drives that a volume will be made of, under one of the two warnings.
frontend::Layout BuildRaidConfirmPage(StringId warning, const std::vector<std::u16string>& disks,
                                      std::function<void(bool confirmed)> answer);

// The volume that was made, and its disks.
frontend::Layout BuildRaidResultPage(const std::u16string& volume,
                                     const std::vector<std::u16string>& disks,
                                     std::function<void()> done);

// What the volume page shows of the volume that is chosen.
struct RaidVolumeView {
  std::vector<std::pair<int, std::u16string>> volumes;  // Number and name.
  int chosen = 0;
  std::u16string details;
  std::vector<std::u16string> members;
};

frontend::Layout BuildRaidVolumeInfoPage(const RaidVolumeView& view,
                                         std::function<void(int volume)> choose,
                                         std::function<void()> done);

}  // namespace utilities
