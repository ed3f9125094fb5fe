#include "boot/launch/launch.h"

#include "base/services.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/launch/launch_path.h"
#include "boot/legacy/priorities.h"
#include "boot/options/boot_entries.h"
#include "boot/options/option_list.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "uefi/firmware_volume2.h"
#include "uefi/simple_file_system.h"

namespace boot {
namespace {

using platform::DevicePath;

// Present, without an interface, while an entry that the user picked is launched.
constexpr Guid kBootEntryMarker{"C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"};

// Names the option in BootCurrent for as long as it lives.
class CurrentOption {
 public:
  explicit CurrentOption(const BootOption& option)
      : path_(option.path), data_(option.optional_data) {
    platform::WriteVariableAs(kBootCurrentVariable, platform::kVolatileRuntimeVariable,
                              option.number);
  }
  CurrentOption(const CurrentOption&) = delete;
  CurrentOption& operator=(const CurrentOption&) = delete;
  ~CurrentOption() { platform::DeleteVariable(kBootCurrentVariable); }

  EFI_STATUS Launch() { return LaunchDevicePath(path_, data_, ReportFailure::Yes); }

 private:
  // Copies, because a loader may enter setup and change the list.
  DevicePath path_;
  Bytes data_;
};

}  // namespace

EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> legacy_order) {
  const BootOption* option = FindBootOption(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  CurrentOption current(*option);
  if (FlowState().action_code != BootFlowCode::HandBack) {
    PrepareBbsPriorities(*option, legacy_order);
  }
  return current.Launch();
}

EFI_STATUS LaunchBootEntry(size_t index) {
  FlowState().loader_started = false;
  engine::CallHooks(engine::HOOK_BEFORE_BOOT_ENTRY);
  if (BootOptionList().empty()) return EFI_NOT_FOUND;
  const auto entry = FindBootEntry(index);
  if (!entry) return EFI_OUT_OF_RESOURCES;
  if (entry->option->legacy() && IsError(BootSingleBbsEntry(*entry->option, entry->device))) {
    return EFI_UNSUPPORTED;
  }
  CurrentOption current(*entry->option);
  const auto marker = InstalledProtocol::Install(nullptr, kBootEntryMarker, nullptr);
  return current.Launch();
}

void BootSelectedThenRemaining() {
  if (engine::State().setup_requested) return;
  engine::CallHooks(engine::HOOK_PROCEED_TO_BOOT);
  const size_t selected = FlowState().boot_menu_selection;
  LaunchBootEntry(selected);
  // The user chose this one: when there was nothing to start, the menu says so rather than booting
  // another.
  if (!FlowState().loader_started) {
    FlowState().selection_not_started = true;
    return;
  }
  for (size_t index = 0; index < CountBootEntries(); ++index) {
    if (index != selected && !IsBootEntryDisabled(index)) LaunchBootEntry(index);
  }
}

EFI_STATUS LaunchFirmwareFile(const Guid& file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (EFI_HANDLE volume : HandlesWith<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    const DevicePath path = DevicePath::Of(volume);
    if (path.empty()) continue;
    status =
        LaunchDevicePath(AppendDevicePathNode(path, {DeviceNodeKind::FirmwareFile, BytesOf(file)}),
                         {}, ReportFailure::No);
    if (!IsError(status)) break;
  }
  return status;
}

EFI_STATUS LaunchFileOnAnyVolume(std::u16string_view file) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    status = LaunchDevicePath(platform::BuildFileDevicePath(volume, file), {}, ReportFailure::No);
    if (!IsError(status)) break;
  }
  return status;
}

EFI_STATUS LaunchFirstOfFiles(std::u16string_view files) {
  for (;;) {
    const size_t end = files.find(u'|');
    const EFI_STATUS status = LaunchFileOnAnyVolume(files.substr(0, end));
    if (!IsError(status) || end == std::u16string_view::npos) return status;
    files.remove_prefix(end + 1);
  }
}

}  // namespace boot
