#include "boot/launch/usb_volume.h"

#include "base/byte_reader.h"
#include "boot/launch/loader_image.h"
#include "boot/launch/openers.h"
#include "platform/text/strings.h"
#include "uefi/simple_file_system.h"
#include "uefi/usb_io.h"

namespace boot {
namespace {

using platform::DeviceNode;

constexpr Guid kDiskIoProtocol{"CE345171-BA0B-11D2-8E4F-00A0C969723B"};

// Empty for a device without one.
std::u16string ReadSerialNumber(EFI_USB_IO_PROTOCOL& usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* serial = nullptr;
  if (IsError(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) || size == 0 ||
      IsError(usb.UsbGetStringDescriptor(&usb, languages[0], device.StrSerialNumber, &serial))) {
    return {};
  }
  return PoolPtr<char16_t>(serial).get();
}

template <typename T>
bool Accepts(T wanted, T actual) {
  return wanted == actual || wanted == static_cast<T>(-1);
}

bool MatchesClass(const DeviceNode& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto wanted = node.As<UsbClassNodeData>();
  return wanted && Accepts(wanted->vendor, device.IdVendor) &&
         Accepts(wanted->product, device.IdProduct) &&
         Accepts(wanted->device_class, device.DeviceClass) &&
         Accepts(wanted->subclass, device.DeviceSubClass) &&
         Accepts(wanted->protocol, device.DeviceProtocol);
}

bool Matches(const DeviceNode& node, EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device{};
  if (IsError(usb.UsbGetDeviceDescriptor(&usb, &device))) return false;
  if (node.kind == DeviceNodeKind::UsbClass) return MatchesClass(node, device);

  ByteReader in(node.data);
  const auto wanted = in.Read<UsbWwidNodeData>();
  return wanted && wanted->vendor == device.IdVendor && wanted->product == device.IdProduct &&
         platform::Ucs2Field(in.Rest()) == ReadSerialNumber(usb, device);
}

bool HasDefaultLoader(EFI_HANDLE volume) {
  if (!HasProtocol(volume, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) return false;
  const auto image = LoadBootImage(platform::BuildFileDevicePath(volume, kDefaultLoaderFile));
  if (image) Boot().UnloadImage(*image);
  return image.ok();
}

}  // namespace

Result<EFI_HANDLE> FindUsbRemovableBootFile(const platform::DevicePath& path) {
  if (path.empty()) return Error(EFI_NOT_FOUND);
  const DeviceNode node = path.Nodes().front();
  if (node.kind != DeviceNodeKind::UsbClass && node.kind != DeviceNodeKind::UsbWwid) {
    return Error(EFI_NOT_FOUND);
  }
  for (EFI_HANDLE device : HandlesWith<EFI_USB_IO_PROTOCOL>()) {
    if (!Matches(node, *ProtocolOn<EFI_USB_IO_PROTOCOL>(device))) continue;
    // The device's partitions, or the device itself when it holds a file system without any.
    for (const auto& opener : OpenersOf(device, kDiskIoProtocol)) {
      if (HasDefaultLoader(opener.ControllerHandle)) return opener.ControllerHandle;
    }
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace boot
