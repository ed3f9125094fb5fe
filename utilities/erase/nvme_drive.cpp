#include "utilities/erase/nvme_drive.h"

#include <vector>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "base/services.h"
#include "frontend/system/ata_identify.h"
#include "frontend/system/pci_config.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/nvme_controller.h"
#include "uefi/nvm_express_pass_thru.h"
#include "uefi/pci_io.h"

namespace utilities {
namespace {

using Controller = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

enum class AdminOpcode : uint8_t { Identify = 0x06, FormatNvm = 0x80 };
enum class IdentifyKind : uint32_t { Namespace = 0, Controller = 1 };
enum class EraseSetting : uint32_t { None = 0, UserData = 1, Cryptographic = 2 };

constexpr size_t kIdentifySize = 4096;
constexpr uint64_t kIdentifyTimeout = Milliseconds(500);
constexpr uint64_t kFormatTimeout = Seconds(360);
constexpr int kEraseSettingShift = 9;

struct ControllerData {
  static constexpr uint16_t kFormatCommand = 0x02;
  static constexpr uint8_t kCryptographicErase = 0x04;

  uint8_t reserved0[24];
  char model[40];
  uint8_t reserved64[192];
  uint16_t optional_commands;
  uint8_t reserved258[266];
  uint8_t format_attributes;
};
static_assert(offsetof(ControllerData, optional_commands) == 256 &&
              offsetof(ControllerData, format_attributes) == 524);

struct NamespaceData {
  struct BlockFormat {
    uint16_t metadata_size;
    uint8_t size_shift;
    uint8_t performance;
  };

  // Bits 5 and 6 of the format byte carry the index's upper bits on a namespace that lists more
  // than 17 formats, and mean nothing on others.
  uint8_t FormatIndex() const {
    constexpr uint8_t kLowBits = 0x0F;
    constexpr uint8_t kHighBits = 0x60;
    constexpr uint8_t kMostWithLowBitsOnly = 16;
    const uint8_t low = format & kLowBits;
    return last_format > kMostWithLowBitsOnly ? low | (format & kHighBits) >> 1 : low;
  }

  uint64_t CapacityInBytes() const {
    constexpr uint8_t kSmallestShift = 9;
    constexpr uint8_t kLargestShift = 31;
    const uint8_t shift = formats[FormatIndex()].size_shift;
    return capacity << (shift >= kSmallestShift && shift <= kLargestShift ? shift : kSmallestShift);
  }

  uint64_t size;
  uint64_t capacity;  // In blocks; 0 for a namespace that is not active.
  uint8_t reserved16[9];
  uint8_t last_format;  // The number of formats less one.
  uint8_t format;       // Which one is in use, and whether metadata trails each block.
  uint8_t reserved27[2];
  uint8_t protection;  // Its type, and whether it leads the metadata.
  uint8_t reserved30[98];
  BlockFormat formats[64];
};
static_assert(offsetof(NamespaceData, format) == 26 && offsetof(NamespaceData, protection) == 29 &&
              offsetof(NamespaceData, formats) == 128);

// The bits of Format NVM's command word that bring the namespace back with the block size,
// metadata and protection that it has now, so that its user finds the same drive, only empty. The
// format's index is split: its low four bits go to bits 0-3, the two above to bits 12-13.
uint32_t BlockFormatWord(const NamespaceData& space) {
  constexpr uint32_t kIndexLowBits = 0x0F;
  constexpr int kIndexHighShift = 12 - 4;
  constexpr uint32_t kMetadataTrails = 0x10;  // The same bit as in the namespace's format byte.
  constexpr uint32_t kProtectionBits = 0x0F;  // Its type and its place, as bits 5-8.
  constexpr int kProtectionShift = 5;
  const uint32_t index = space.FormatIndex();
  return (index & kIndexLowBits) | (index & ~kIndexLowBits) << kIndexHighShift |
         (space.format & kMetadataTrails) |
         (space.protection & kProtectionBits) << kProtectionShift;
}

EFI_STATUS SendAdminCommand(Controller& controller, AdminOpcode opcode, uint32_t namespace_id,
                            uint32_t cdw10, MutableByteSpan data, uint64_t timeout) {
  EFI_NVM_EXPRESS_COMMAND command{};
  command.Cdw0 = Raw(opcode);
  command.Flags = command.kCdw10Valid;
  command.Nsid = namespace_id;
  command.Cdw10 = cdw10;
  EFI_NVM_EXPRESS_COMPLETION completion{};
  EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{};
  packet.CommandTimeout = timeout;
  packet.TransferBuffer = data.data();
  packet.TransferLength = data.size();
  packet.QueueType = packet.kAdminQueue;
  packet.NvmeCmd = &command;
  packet.NvmeCompletion = &completion;
  return controller.PassThru(&controller, namespace_id, &packet, nullptr);
}

template <typename Data>
Result<Data> NvmeIdentify(Controller& controller, IdentifyKind kind, uint32_t namespace_id) {
  PoolBuffer data = TRY(PoolBuffer::Allocate(kIdentifySize));
  TRY(SendAdminCommand(controller, AdminOpcode::Identify, namespace_id, Raw(kind),
                       data.mutable_bytes(), kIdentifyTimeout));
  return ReadAt<Data>(data.bytes());
}

// Controllers differ in which namespace they want named when they are asked about themselves.
Result<ControllerData> IdentifyController(Controller& controller, uint32_t namespace_id) {
  const auto data =
      NvmeIdentify<ControllerData>(controller, IdentifyKind::Controller, namespace_id);
  return data ? data : NvmeIdentify<ControllerData>(controller, IdentifyKind::Controller, 0);
}

// These cache modules get the plain erase, whatever they report.
bool IsPlainEraseOnly(EFI_PCI_IO_PROTOCOL& pci) {
  constexpr uint32_t kSubsystemRegister = 0x2C;
  constexpr uint32_t kModuleId = 0x25228086;
  constexpr uint32_t kSubsystemIds[] = {0x38068086, 0x38078086};
  uint32_t id = 0;
  uint32_t subsystem = 0;
  pci.Pci.Read(&pci, EfiPciIoWidthUint32, frontend::pci_register::kId, 1, &id);
  pci.Pci.Read(&pci, EfiPciIoWidthUint32, kSubsystemRegister, 1, &subsystem);
  return id == kModuleId && (subsystem == kSubsystemIds[0] || subsystem == kSubsystemIds[1]);
}

EraseSetting NvmeEraseSetting(EFI_HANDLE handle, const ControllerData& data) {
  auto* pci = ProtocolOn<EFI_PCI_IO_PROTOCOL>(handle);
  if (pci == nullptr || (data.optional_commands & data.kFormatCommand) == 0) {
    return EraseSetting::None;
  }
  const bool has_cryptographic = (data.format_attributes & data.kCryptographicErase) != 0;
  return has_cryptographic && !IsPlainEraseOnly(*pci) ? EraseSetting::Cryptographic
                                                      : EraseSetting::UserData;
}

class NvmeDrive final : public EraseDrive {
 public:
  NvmeDrive(Controller& controller, uint32_t namespace_id, uint32_t block_format,
            EraseSetting setting)
      : controller_(controller),
        namespace_id_(namespace_id),
        block_format_(block_format),
        setting_(setting) {
    port = u"M2: ";
    state = setting != EraseSetting::None ? EraseState::Ready : EraseState::NotSupported;
  }

  EraseResult SecureEraseDrive() override {
    const bool erased =
        setting_ != EraseSetting::None && Format(EraseSetting::UserData) &&
        (setting_ != EraseSetting::Cryptographic || Format(EraseSetting::Cryptographic));
    return erased ? EraseResult::Erased : EraseResult::Refused;
  }

 private:
  bool Format(EraseSetting setting) {
    return !IsError(SendAdminCommand(controller_, AdminOpcode::FormatNvm, namespace_id_,
                                     block_format_ | Raw(setting) << kEraseSettingShift, {},
                                     kFormatTimeout));
  }

  Controller& controller_;
  uint32_t namespace_id_;
  uint32_t block_format_;
  EraseSetting setting_;
};

EFI_STATUS AddNvmeEraseDrive(EFI_HANDLE handle, Controller& controller, uint32_t namespace_id,
                             EraseDriveList& drives) {
  const ControllerData data = TRY(IdentifyController(controller, namespace_id));
  const auto space =
      TRY(NvmeIdentify<NamespaceData>(controller, IdentifyKind::Namespace, namespace_id));
  // The walk names every namespace that the controller could have.
  if (space.capacity == 0) return EFI_SUCCESS;
  EraseDrive& drive = *drives.emplace_back(std::make_unique<NvmeDrive>(
      controller, namespace_id, BlockFormatWord(space), NvmeEraseSetting(handle, data)));
  drive.model = platform::Trim(platform::ToWide(platform::AsciiField(BytesOf(data.model))));
  drive.size = frontend::CapacityText(space.CapacityInBytes());
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS AddNvmeEraseDrives(EraseDriveList& drives) {
  for (EFI_HANDLE handle : HandlesWith(kNvmeControllerGuid)) {
    auto* controller = ProtocolOn<Controller>(handle);
    if (controller == nullptr) continue;
    const size_t first = drives.size();
    std::vector<uint32_t> namespaces;
    for (uint32_t namespace_id = Controller::kNoNamespace;;) {
      const EFI_STATUS status = controller->GetNextNamespace(controller, &namespace_id);
      if (status == EFI_NOT_FOUND) break;
      TRY(status);
      const size_t before = drives.size();
      TRY(AddNvmeEraseDrive(handle, *controller, namespace_id, drives));
      if (drives.size() != before) namespaces.push_back(namespace_id);
    }
    // The namespaces of one controller share its model: only their number tells them apart
    // before an erase that cannot be undone.
    if (namespaces.size() < 2) continue;
    for (size_t i = 0; i < namespaces.size(); ++i) {
      drives[first + i]->port = platform::WideSPrint(u"M2 NS%d: ", namespaces[i]);
    }
  }
  return EFI_SUCCESS;
}

}  // namespace utilities
