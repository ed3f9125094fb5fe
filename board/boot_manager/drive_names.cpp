#include "board/boot_manager/drive_names.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "board/board.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/block_io.h"
#include "uefi/disk_info.h"
#include "uefi/nvm_express_pass_thru.h"
#include "uefi/usb_io.h"

namespace board {
namespace {

using platform::DevicePath;

// The protocol that the volume's path leads to, and the handle that carries it.
template <typename Protocol>
std::pair<EFI_HANDLE, Protocol*> ProtocolAlong(const DevicePath& volume) {
  const EFI_DEVICE_PATH_PROTOCOL* rest = volume.get();
  EFI_HANDLE handle = nullptr;
  if (IsError(Boot().LocateDevicePath(&Protocol::kGuid, &rest, &handle))) return {nullptr, nullptr};
  return {handle, ProtocolOn<Protocol>(handle)};
}

std::u16string Joined(std::u16string_view model, std::u16string_view serial) {
  if (model.empty() || serial.empty()) return u"";
  return std::u16string(model) + u" " + std::u16string(serial);
}

// Text of an ATA drive's identify data, two characters a word, the first in the high byte.
std::u16string AtaText(std::span<const uint16_t> words) {
  std::u16string text;
  for (const uint16_t word : words) {
    for (const auto c : {static_cast<char16_t>(word >> 8), static_cast<char16_t>(word & 0xFF)}) {
      if (c >= u' ' && c <= u'~') text += c;
    }
  }
  return std::u16string(platform::Trim(text));
}

std::u16string IdentifyAtaDrive(const DevicePath& volume) {
  constexpr size_t kSerial = 10;
  constexpr size_t kSerialWords = 10;
  constexpr size_t kModel = 27;
  constexpr size_t kModelWords = 20;
  auto* info = ProtocolAlong<EFI_DISK_INFO_PROTOCOL>(volume).second;
  if (info == nullptr || (info->Interface != EFI_DISK_INFO_PROTOCOL::kAhciInterface &&
                          info->Interface != EFI_DISK_INFO_PROTOCOL::kIdeInterface)) {
    return u"";
  }
  std::array<uint16_t, 256> identify{};
  uint32_t size = sizeof(identify);
  if (IsError(info->Identify(info, identify.data(), &size)) || size < sizeof(identify)) return u"";
  const std::span<const uint16_t> words(identify);
  return Joined(AtaText(words.subspan(kModel, kModelWords)),
                AtaText(words.subspan(kSerial, kSerialWords)));
}

// The printable ASCII of an NVMe identify field, without its padding blanks.
std::u16string NvmeText(ByteSpan field) {
  std::u16string text;
  for (const uint8_t c : field) {
    if (c >= ' ' && c <= '~') text += static_cast<char16_t>(c);
  }
  return std::u16string(platform::Trim(text));
}

Result<PoolBuffer> IdentifyNvmeController(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL& controller,
                                          uint32_t namespace_id) {
  constexpr uint8_t kIdentify = 0x06;
  constexpr uint32_t kControllerData = 1;
  constexpr size_t kIdentifySize = 4096;
  constexpr uint64_t kHalfSecond = 5'000'000;  // In units of 100 ns.
  PoolBuffer data = TRY(PoolBuffer::Allocate(kIdentifySize));
  EFI_NVM_EXPRESS_COMMAND command{};
  command.Cdw0 = kIdentify;
  command.Flags = command.kCdw10Valid;
  command.Nsid = namespace_id;
  command.Cdw10 = kControllerData;
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{};
  packet.CommandTimeout = kHalfSecond;
  packet.TransferBuffer = data.mutable_bytes().data();
  packet.TransferLength = kIdentifySize;
  packet.QueueType = packet.kAdminQueue;
  packet.NvmeCmd = &command;
  packet.NvmeCompletion = &completion;
  TRY(controller.PassThru(&controller, namespace_id, &packet, nullptr));
  return data;
}

// The controller's namespaces that the platform made drives of. Its own count is of those it could
// hold, and the platform's walk of them follows that count.
size_t CountNamespaces(EFI_HANDLE controller) {
  const DevicePath controller_path = DevicePath::Of(controller);
  const ByteSpan prefix =
      controller_path.bytes().first(controller_path.size() - sizeof(EFI_DEVICE_PATH_PROTOCOL));
  size_t count = 0;
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    const DevicePath path = DevicePath::Of(handle);
    const ByteSpan bytes = path.bytes();
    if (path.Has(DeviceNodeKind::NvmeNamespace) && !path.Has(DeviceNodeKind::HardDrive) &&
        bytes.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin())) {
      ++count;
    }
  }
  return count;
}

std::u16string IdentifyNvmeDrive(const DevicePath& volume) {
  constexpr size_t kSerial = 4;
  constexpr size_t kSerialLength = 20;
  constexpr size_t kModel = 24;
  constexpr size_t kModelLength = 40;
  const auto node = volume.Find(DeviceNodeKind::NvmeNamespace);
  const auto [handle, controller] = ProtocolAlong<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(volume);
  if (!node || controller == nullptr) return u"";
  const auto namespace_id = node->As<uint32_t>();
  if (!namespace_id) return u"";
  const auto data = IdentifyNvmeController(*controller, *namespace_id);
  if (!data) return u"";
  const ByteSpan bytes = data->bytes();
  std::u16string name = Joined(NvmeText(bytes.subspan(kModel, kModelLength)),
                               NvmeText(bytes.subspan(kSerial, kSerialLength)));
  if (!name.empty() && CountNamespaces(handle) > 1) {
    name += platform::WideSPrint(u" NS%d", *namespace_id);
  }
  return name;
}

std::u16string UsbString(EFI_USB_IO_PROTOCOL& usb, uint16_t language, uint8_t index) {
  if (index == 0) return u"";
  char16_t* text = nullptr;
  if (IsError(usb.UsbGetStringDescriptor(&usb, language, index, &text)) || text == nullptr) {
    return u"";
  }
  std::u16string copy(platform::Trim(text));
  Boot().FreePool(text);
  return copy;
}

std::u16string IdentifyUsbDrive(const DevicePath& volume) {
  auto* usb = ProtocolAlong<EFI_USB_IO_PROTOCOL>(volume).second;
  if (usb == nullptr) return u"";
  EFI_USB_DEVICE_DESCRIPTOR device{};
  uint16_t* languages = nullptr;
  uint16_t languages_size = 0;
  if (IsError(usb->UsbGetDeviceDescriptor(usb, &device)) ||
      IsError(usb->UsbGetSupportedLanguages(usb, &languages, &languages_size)) ||
      languages == nullptr || languages_size < sizeof(uint16_t)) {
    return u"";
  }
  return Joined(UsbString(*usb, languages[0], device.StrProduct),
                UsbString(*usb, languages[0], device.StrSerialNumber));
}

}  // namespace

std::u16string IdentifyDrive(const DevicePath& volume) {
  if (volume.Has(DeviceNodeKind::Usb)) return IdentifyUsbDrive(volume);
  if (volume.Has(DeviceNodeKind::NvmeNamespace)) return IdentifyNvmeDrive(volume);
  if (volume.Has(DeviceNodeKind::Sata)) return IdentifyAtaDrive(volume);
  return u"";
}

}  // namespace board
