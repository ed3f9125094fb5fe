#include "utilities/volumes/volume_list.h"

#include "base/services.h"
#include "platform/firmware/device_path.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "utilities/volumes/save_file.h"
#include "utilities/volumes/volume_file.h"

namespace utilities {
namespace {

using platform::WideSPrint;

// Whether the first bus on the way to the volume is USB. Optical drives do not count: nothing can
// be written to them.
bool IsUsbVolume(EFI_HANDLE handle) {
  const auto path = platform::DevicePath::Of(handle);
  bool is_usb = false;
  for (const platform::DeviceNode& node : path.Nodes()) {
    if (node.kind == DeviceNodeKind::CdRom) return false;
    if (node.kind == DeviceNodeKind::Usb) {
      is_usb = true;
    } else if (node.type() == DevicePathType::Messaging) {
      break;
    }
  }
  return is_usb;
}

Result<uint64_t> SizeInMebibytes(EFI_HANDLE handle) {
  const VolumeFile root = TRY(VolumeFile::OpenRoot(handle));
  return TRY(root.VolumeSize()) >> 20;
}

std::u16string_view TrimWideChar(std::u16string_view text, char16_t character) {
  while (text.starts_with(character)) text.remove_prefix(1);
  while (text.ends_with(character)) text.remove_suffix(1);
  return text;
}

VolumeList EnumerateFileSystems() {
  VolumeList list;
  list.handles = HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  for (EFI_HANDLE handle : list.handles) {
    const auto size = SizeInMebibytes(handle);
    if (!size) {
      list.unanswered_usb += IsUsbVolume(handle) ? 1 : 0;
      continue;
    }
    const size_t number = list.volumes.size();
    Volume& volume = list.volumes.emplace_back();
    volume.handle = handle;
    volume.name = WideSPrint(u"fs%d:\\", number);
    volume.label = WideSPrint(u"fs%d:\\ [%d MB]", number, *size);
    if (IsUsbVolume(handle)) volume.usb_label = WideSPrint(u"fs%d:\\ [USB %d MB]", number, *size);
  }
  return list;
}

}  // namespace

std::vector<Volume> VolumeList::UsbVolumes() const {
  std::vector<Volume> usb = volumes;
  std::erase_if(usb, [](const Volume& volume) { return !volume.is_usb(); });
  return usb;
}

bool VolumeList::IsOutdated() const {
  return HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>() != handles;
}

// Each stick is first mended of what a save that was cut short left in its root, where the
// captures and the update's copies go. No other volume is written, so nothing else is changed.
VolumeList ListVolumes() {
  VolumeList list = EnumerateFileSystems();
  for (const Volume& volume : list.UsbVolumes()) MendInterruptedSaves(list, volume.name);
  return list;
}

Result<VolumeList> BuildVolumeList() {
  VolumeList list = ListVolumes();
  if (list.volumes.empty()) return Error(EFI_UNSUPPORTED);
  return list;
}

uint64_t ParseVolumeNumber(std::u16string_view path) {
  const std::u16string_view prefix = path.substr(0, path.find(u':'));
  uint64_t number = 0;
  for (const char16_t c : platform::Trim(TrimWideChar(TrimWideChar(prefix, u'f'), u's'))) {
    if (!platform::IsDigit(c)) break;
    if (__builtin_mul_overflow(number, 10, &number) ||
        __builtin_add_overflow(number, c - u'0', &number)) {
      return UINT64_MAX;
    }
  }
  return number;
}

}  // namespace utilities
