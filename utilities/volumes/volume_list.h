#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "uefi/types.h"

namespace utilities {

struct Volume {
  EFI_HANDLE handle = nullptr;
  // "fs3:\", with the volume's position in its list.
  std::u16string name;
  // The name with the volume's size.
  std::u16string label;
  // Empty unless this is a USB volume. It begins with the volume's name, as every other mention of
  // the volume does.
  std::u16string usb_label;

  bool is_usb() const { return !usb_label.empty(); }
};

// The file-system volumes of one moment that answer: one whose root or size cannot be read (a
// pulled stick whose handle the platform keeps for a while) is left out. A path such as
// "fs3:\A\B.CAP" has a meaning only against the list that gave its number.
struct VolumeList {
  std::vector<Volume> volumes;
  // The file-system handles that the platform had then, in its order, those left out among them.
  std::vector<EFI_HANDLE> handles;
  // Of the USB volumes that were left out.
  size_t unanswered_usb = 0;

  std::vector<Volume> UsbVolumes() const;
  // Whether a volume has come or gone since. It asks no volume anything, so it can be asked often.
  bool IsOutdated() const;
};

// The list of this moment, empty when there is no volume.
VolumeList ListVolumes();
// EFI_UNSUPPORTED when there is no volume at all.
Result<VolumeList> BuildVolumeList();

// The N of a path that begins with "fsN:": 0 without digits, all ones when it is too large.
uint64_t ParseVolumeNumber(std::u16string_view path);

}  // namespace utilities
