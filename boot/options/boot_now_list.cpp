#include "boot/options/boot_now_list.h"

#include <vector>

#include "base/resident.h"
#include "boot/links.h"
#include "boot/options/boot_entries.h"
#include "boot/options/deletion.h"
#include "boot/options/enumeration.h"
#include "engine/variables/variable_cache.h"
#include "textui/screen/screen.h"

namespace boot {
namespace {

std::vector<BootNowEntry>& Entries() { return Resident<std::vector<BootNowEntry>>(); }

}  // namespace

EFI_STATUS BuildBootNowList() {
  if (Links().front_end) Links().front_end->EnterSetupSession();
  RestoreDeletedOptions();
  PublishBootCounts();
  TRY(engine::LoadVariableCache(&engine::StandardDefaults()));
  textui::SetScreenSize(textui::kMaxScreenColumns, textui::kMaxScreenRows);

  Entries().clear();
  for (uint32_t index = 0, count = CountBootEntries(); index < count; ++index) {
    Entries().push_back({GetBootEntryName(index), index});
  }
  return EFI_SUCCESS;
}

std::span<const BootNowEntry> BootNowList() { return Entries(); }

}  // namespace boot
