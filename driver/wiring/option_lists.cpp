#include "boot/legacy/current_group.h"
#include "boot/options/boot_entries.h"
#include "boot/options/device_text.h"
#include "boot/options/option_list.h"
#include "driver/wiring/wiring.h"
#include "engine/links.h"

namespace driver {
namespace {

using engine::OptionListKind;

const boot::OptionList& ListOf(OptionListKind kind) {
  return kind == OptionListKind::Boot ? boot::BootOptionList() : boot::DriverOptionList();
}

class OptionLists final : public engine::OptionListsLink {
 public:
  std::vector<engine::ListedOption> Options(OptionListKind kind) const override {
    std::vector<engine::ListedOption> listed;
    for (const boot::BootOption& option : ListOf(kind)) {
      listed.push_back({option.number, option.active(), option.hidden()});
    }
    return listed;
  }

  std::u16string OptionName(OptionListKind kind, size_t position) const override {
    const boot::OptionList& list = ListOf(kind);
    return position < list.size() ? boot::GetBootOptionDisplayName(list[position]) : u"";
  }

  uint16_t DisabledMarker(OptionListKind kind) const override {
    return ListOf(kind).disabled_marker();
  }

  std::optional<engine::ListedLegacyGroup> CurrentLegacyGroup() const override {
    const boot::BootOption* option = boot::CurrentLegacyGroup();
    if (option == nullptr) return std::nullopt;
    engine::ListedLegacyGroup group{.offset = option->legacy_group_offset, .devices = {}};
    for (const auto& [bbs_index, name] : option->devices)
      group.devices.push_back({bbs_index, name});
    return group;
  }

  // The boot manager keeps the group by its number anyway.
  bool ReselectLegacyGroup() override { return boot::CurrentLegacyGroup() != nullptr; }

  std::optional<std::u16string> DescribeDevicePath(EFI_HANDLE handle) const override {
    const auto path = platform::DevicePath::Of(handle);
    if (path.empty()) return std::nullopt;
    return boot::DescribeDevicePath(path);
  }
};

}  // namespace

void ConnectOptionLists() { engine::Links().option_lists = std::make_unique<OptionLists>(); }

}  // namespace driver
