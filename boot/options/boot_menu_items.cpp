#include "boot/options/boot_menu_items.h"

#include "boot/options/boot_entries.h"
#include "engine/hii/strings.h"
#include "generated/string_ids.h"

namespace boot {

std::vector<PostMenuItem> BuildBootMenuItems() {
  std::vector<PostMenuItem> items;
  for (size_t entry = 0; entry < CountBootEntries(); ++entry) {
    const auto name = GetBootEntryName(entry);
    const bool is_offered = name && !IsBootEntryDisabled(entry);
    items.push_back(
        {is_offered ? engine::InternString(engine::OwnStrings(), *name) : PostMenuItem::kHidden});
  }
  items.push_back({Raw(StringId::EnterSetup)});
  return items;
}

}  // namespace boot
