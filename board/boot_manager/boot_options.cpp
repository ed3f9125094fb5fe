#include "board/boot_manager/boot_options.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/byte_writer.h"
#include "board/board.h"
#include "board/boot_manager/drive_names.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/simple_file_system.h"

namespace board {
namespace {

using platform::DevicePath;
using platform::VariableName;

constexpr VariableName kBootOrder{u"BootOrder", kGlobalVariableGuid};
// The CRC-32 of the device path of each volume that has been offered.
constexpr VariableName kOfferedVolumes{u"OfferedVolumes", kBoardVariableGuid};

constexpr uint32_t kOptionActive = 0x001;
constexpr uint32_t kCategoryApplication = 0x100;
constexpr size_t kKeyOptionNumberOffset = 8;
constexpr char16_t kDefaultLoader[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

template <typename T>
std::vector<T> ReadList(const VariableName& variable) {
  return ReadArray<T>(platform::ReadVariableAlloc(variable).value_or({}).bytes());
}

// Leaves the flash alone when the list has not changed.
template <typename T>
EFI_STATUS WriteList(const VariableName& variable, const std::vector<T>& list) {
  if (list == ReadList<T>(variable)) return EFI_SUCCESS;
  return platform::WriteVariable(variable, platform::kStoredRuntimeVariable, ElementBytes(list));
}

std::u16string OptionName(uint16_t number) { return platform::WideSPrint(u"Boot%04X", number); }

// The number in a name such as "Boot0001".
std::optional<uint16_t> NumberOf(const platform::ListedVariable& variable,
                                 std::u16string_view prefix) {
  const std::u16string_view name = variable.name;
  if (variable.vendor != kGlobalVariableGuid || !name.starts_with(prefix) ||
      name.size() != prefix.size() + 4) {
    return std::nullopt;
  }
  return platform::ParseHex(name.substr(prefix.size()));
}

Result<bool> IsFirmwareMenu(const VariableName& option) {
  const PoolBuffer stored = TRY(platform::ReadVariableAlloc(option));
  ByteReader in(stored.bytes());
  const uint32_t attributes = TRY(in.U32());
  TRY(in.U16());
  TRY(in.Ucs2String());
  const DevicePath path = TRY(DevicePath::Parse(in.Rest()));
  return (attributes & kCategoryApplication) != 0 && path.Has(DeviceNodeKind::FirmwareFile);
}

void RemoveHotKeysOf(uint16_t option) {
  for (const platform::ListedVariable& variable : platform::ListVariables()) {
    if (!NumberOf(variable, u"Key")) continue;
    const VariableName key{variable.name.c_str(), variable.vendor};
    const PoolBuffer stored = platform::ReadVariableAlloc(key).value_or({});
    const auto target = ReadAt<uint16_t>(stored.bytes(), kKeyOptionNumberOffset);
    if (target && *target == option) platform::DeleteVariable(key);
  }
}

// The platform adds its menu again at every start.
void RemoveFirmwareMenu(std::vector<uint16_t>& order) {
  for (const platform::ListedVariable& variable : platform::ListVariables()) {
    const auto number = NumberOf(variable, u"Boot");
    const VariableName option{variable.name.c_str(), variable.vendor};
    if (!number || !IsFirmwareMenu(option).value_or(false)) continue;
    RemoveHotKeysOf(*number);
    platform::DeleteVariable(option);
    std::erase(order, *number);
  }
}

bool HasDefaultLoader(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL& volume) {
  EFI_FILE_PROTOCOL* root = nullptr;
  if (IsError(volume.OpenVolume(&volume, &root))) return false;
  EFI_FILE_PROTOCOL* loader = nullptr;
  const bool found = !IsError(root->Open(root, &loader, kDefaultLoader, EFI_FILE_MODE_READ, 0));
  if (found) loader->Close(loader);
  root->Close(root);
  return found;
}

std::u16string DescribeDrive(const DevicePath& volume) {
  if (const std::u16string drive = IdentifyDrive(volume); !drive.empty()) return u"UEFI: " + drive;
  if (volume.Has(DeviceNodeKind::Usb)) return u"UEFI: USB Flash Drive";
  if (volume.Has(DeviceNodeKind::NvmeNamespace)) return u"UEFI: NVMe Drive";
  if (volume.Has(DeviceNodeKind::CdRom)) return u"UEFI: Optical Drive";
  if (volume.Has(DeviceNodeKind::Sata)) return u"UEFI: SATA Disk";
  return u"UEFI: Disk";
}

// Named after what it boots, so that two loaders on one drive, and two drives of one kind, can be
// told apart in every list.
std::u16string Describe(const DevicePath& volume) {
  std::u16string name = DescribeDrive(volume);
  if (const auto partition = volume.Find(DeviceNodeKind::HardDrive)) {
    if (const auto data = partition->As<HardDriveNodeData>())
      name += platform::WideSPrint(u", Partition %d", data->partition_number);
  }
  return name + u": " + kDefaultLoader;
}

Result<uint16_t> AddOption(const DevicePath& volume) {
  uint16_t number = 1;
  while (platform::VariableExists({OptionName(number).c_str(), kGlobalVariableGuid})) ++number;
  ByteWriter option;
  option.U32(kOptionActive).U16(volume.size()).Ucs2String(Describe(volume)).Append(volume.bytes());
  TRY(platform::WriteVariable({OptionName(number).c_str(), kGlobalVariableGuid},
                              platform::kStoredRuntimeVariable, option.bytes()));
  return number;
}

}  // namespace

EFI_STATUS RefreshBootOptions() {
  auto order = ReadList<uint16_t>(kBootOrder);
  auto offered = ReadList<uint32_t>(kOfferedVolumes);
  RemoveFirmwareMenu(order);

  for (EFI_HANDLE handle : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const DevicePath volume = DevicePath::Of(handle);
    uint32_t identity = 0;
    TRY(Boot().CalculateCrc32(volume.get(), volume.size(), &identity));
    if (std::count(offered.begin(), offered.end(), identity) != 0) continue;
    if (!HasDefaultLoader(*ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle))) continue;
    order.push_back(TRY(AddOption(volume)));
    offered.push_back(identity);
  }

  TRY(WriteList(kBootOrder, order));
  return WriteList(kOfferedVolumes, offered);
}

}  // namespace board
