#include "board/legacy/legacy_bios.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/legacy/legacy_options.h"
#include "board/legacy/shadow_ram.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/setup_variable.h"
#include "uefi/block_io.h"

namespace board {
namespace {

using platform::DevicePath;

constexpr uint32_t kOpticalBlockSize = 2048;
constexpr uint8_t kFirstDriveNumber = 0x80;

std::vector<BBS_TABLE>& Table() { return Resident<std::vector<BBS_TABLE>>(); }

// Nothing for a USB drive, which the driver names by its port.
std::optional<std::u16string> Describe(const DevicePath& path) {
  if (path.Has(DeviceNodeKind::NvmeNamespace)) return u"NVMe Drive";
  const auto sata = path.Find(DeviceNodeKind::Sata);
  if (!sata) return std::nullopt;
  return platform::WideSPrint(u"SATA6G_%d", sata->As<SataNodeData>().value_or({}).port + 1);
}

BbsType TypeOf(const DevicePath& path, const EFI_BLOCK_IO_MEDIA& media) {
  if (media.BlockSize == kOpticalBlockSize) return BbsType::CdRom;
  return path.Has(DeviceNodeKind::Usb) ? BbsType::Usb : BbsType::HardDisk;
}

EFI_STATUS AddDrive(EFI_HANDLE handle) {
  const EFI_BLOCK_IO_MEDIA& media = *ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->Media;
  if (media.LogicalPartition) return EFI_SUCCESS;
  const DevicePath path = DevicePath::Of(handle);
  BBS_TABLE entry{};
  entry.BootPriority = kBbsUnprioritised;
  entry.DeviceType = TypeOf(path, media);
  entry.AssignedDriveNumber = static_cast<uint8_t>(kFirstDriveNumber + Table().size());
  entry.Handle = handle;
  if (const auto text = Describe(path)) {
    const uint32_t address =
        TRY(StoreInShadowRam(ByteWriter().AsciiString(platform::ToAscii(*text)).bytes(), 1));
    entry.DescStringSegment = address / 16;
    entry.DescStringOffset = address % 16;
  }
  Table().push_back(entry);
  return EFI_SUCCESS;
}

Result<bool> HasBootSector(EFI_HANDLE drive) {
  constexpr size_t kSignatureOffset = 510;
  auto* block_io = TRY(RequireOn<EFI_BLOCK_IO_PROTOCOL>(drive));
  PoolBuffer block = TRY(PoolBuffer::Allocate(block_io->Media->BlockSize));
  TRY(block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block.size(), block.data()));
  return TRY(ReadAt<uint16_t>(block.bytes(), kSignatureOffset)) == 0xAA55;
}

// Each call uses up the device with the best priority.
EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL* /*self*/,
                             const EFI_DEVICE_PATH_PROTOCOL* /*option*/, uint32_t /*options_size*/,
                             void* /*options*/) {
  const auto best = std::min_element(Table().begin(), Table().end(), [](auto& a, auto& b) {
    return a.BootPriority < b.BootPriority;
  });
  if (best == Table().end() || best->BootPriority >= kBbsDoNotBoot) return EFI_NOT_FOUND;
  best->BootPriority = kBbsUnprioritised;
  const bool bootable = HasBootSector(best->Handle).value_or(false);
  Log(u"board: legacy boot of device %d: %a", best - Table().begin(),
      bootable ? "boot sector found" : "no boot sector");
  return bootable ? EFI_LOAD_ERROR : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL* /*self*/, uint16_t* hdd_count,
                             HDD_INFO** hdd_info, uint16_t* bbs_count, BBS_TABLE** bbs_table) {
  *hdd_count = 0;  // The board has no IDE channels.
  *hdd_info = nullptr;
  *bbs_count = static_cast<uint16_t>(Table().size());
  *bbs_table = Table().data();
  return EFI_SUCCESS;
}

bool IsCsmEnabled() {
  const auto setup =
      platform::ReadVariableAs<SetupVariable>({SetupVariable::kName, SetupVariable::kGuid});
  return setup && setup->csm_state == CsmMode::Enabled;
}

}  // namespace

EFI_STATUS StartLegacyBios() {
  if (!IsCsmEnabled()) return RefreshLegacyOptions({});
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) TRY(AddDrive(handle));
  TRY(RefreshLegacyOptions(Table()));

  auto& protocol = Resident<EFI_LEGACY_BIOS_PROTOCOL>();
  protocol.LegacyBoot = LegacyBoot;
  protocol.GetBbsInfo = GetBbsInfo;
  return Publish(&protocol).status();
}

}  // namespace board
