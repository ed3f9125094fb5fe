#include "boot/legacy/bbs_table.h"

#include "base/services.h"

namespace boot {

Result<EFI_LEGACY_BIOS_PROTOCOL*> LocateLegacyBios() { return Require<EFI_LEGACY_BIOS_PROTOCOL>(); }

Result<BbsInfo> GetBbsInfo() {
  auto* bios = TRY(LocateLegacyBios());
  uint16_t channel_count = 0;
  uint16_t entry_count = 0;
  HDD_INFO* channels = nullptr;
  BBS_TABLE* entries = nullptr;
  TRY(bios->GetBbsInfo(bios, &channel_count, &channels, &entry_count, &entries));
  return BbsInfo{{channels, channel_count}, {entries, entry_count}};
}

}  // namespace boot
