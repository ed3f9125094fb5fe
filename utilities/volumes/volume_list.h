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
  // Empty unless this is a USB volume. It counts the USB volumes only, so its number is not the
  // one in the name.
  std::u16string usb_label;

  bool is_usb() const { return !usb_label.empty(); }
};

// The file-system volumes of one moment. A path such as "fs3:\A\B.CAP" has a meaning only against
// the list that gave its number.
struct VolumeList {
  std::vector<Volume> volumes;

  std::vector<Volume> UsbVolumes() const;
};

// EFI_UNSUPPORTED when there is no volume at all.
Result<VolumeList> BuildVolumeList();

// The N of a path that begins with "fsN:": 0 without digits, all ones when it is too large.
uint64_t ParseVolumeNumber(std::u16string_view path);

}  // namespace utilities
