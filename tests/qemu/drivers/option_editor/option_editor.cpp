// Runs a copy of the boot manager on the real variable store and the real disks. In a first boot it
// launches by indirect paths, edits the options and saves; in a second it tries the legacy entries.
// Started with load options, it is the loader.

#include "boot/launch/launch.h"
#include "boot/launch/launch_path.h"
#include "boot/options/boot_entries.h"
#include "boot/options/enumeration.h"
#include "boot/options/option_list.h"
#include "boot/save/save.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "platform/runtime/image_entry.h"
#include "protocols/setup_variable.h"
#include "protocols/storage_bus.h"
#include "tests/support/borrowed_setup.h"
#include "tests/support/post_task.h"

namespace {

using engine::EngineVariable;
using platform::DevicePath;

void LaunchAs(std::u16string_view how, const DevicePath& path) {
  Bytes options = Copy(ElementBytes(how));
  boot::LaunchDevicePath(path, options, boot::ReportFailure::No);
}

void LaunchIndirectly() {
  const UsbClassNodeData any{0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF};
  LaunchAs(u"class", AppendDevicePathNode(DevicePath(), {DeviceNodeKind::UsbClass, BytesOf(any)}));
  for (const boot::BootOption& option : boot::BootOptionList()) {
    if (!option.path.Has(DeviceNodeKind::NvmeNamespace)) continue;
    if (const auto partition = option.path.Find(DeviceNodeKind::HardDrive)) {
      LaunchAs(u"partition", AppendDevicePathNode(DevicePath(), *partition));
    }
  }
}

// Deletes the stick's option, disables the NVMe drive's, and turns legacy boot on.
bool EditAndSave() {
  boot::OptionOrder order;
  for (const uint16_t number : boot::ReadOrder(boot::kBootOrderVariable)) {
    const platform::DevicePath& path = boot::FindBootOption(number)->path;
    const bool uefi = !path.Has(DeviceNodeKind::Bbs);
    if (uefi && path.Has(DeviceNodeKind::Usb)) {
      boot::BootOptionList().Remove(number);
    } else {
      const bool nvme = uefi && path.Has(DeviceNodeKind::NvmeNamespace);
      order.push_back(nvme ? boot::DisabledBootMarker() : number);
    }
  }
  (*engine::WorkingCache())[EngineVariable::BootOrder] = Copy(ElementBytes(order));
  SetQuestionNumber(EngineVariable::Setup, offsetof(SetupVariable, csm_state), 1,
                    Raw(CsmMode::Enabled));
  return boot::SaveAllSetupVariables();
}

void Run() {
  tests::Say(u"entered %r", tests::EnterBorrowedSetup());
  tests::Say(u"enumerated %r", boot::EnumerateLoadOptions());
  std::optional<size_t> legacy_entry;
  for (size_t i = 0; i < boot::CountBootEntries(); ++i) {
    const auto entry = boot::FindBootEntry(i, boot::EntryOrder::Cached);
    if (!entry) break;
    tests::Say(u"entry [%s] active %d", GetBootEntryName(i, boot::EntryOrder::Cached).value_or(u""),
               entry->option->active());
    if (boot::GetBootEntryName(i).value_or(u"").starts_with(u"SATA6G")) legacy_entry = i;
  }
  for (const auto* bus : AllProtocols<STORAGE_BUS_PROTOCOL>()) {
    for (const StorageDevice* drive = bus->devices; drive != nullptr; drive = drive->next) {
      constexpr size_t kSectorCountWord = 60;
      tests::Say(u"drive of %d sectors",
                 drive->identify[kSectorCountWord] | drive->identify[kSectorCountWord + 1] << 16);
    }
  }
  if (legacy_entry) return tests::Say(u"legacy %r", boot::LaunchBootEntry(*legacy_entry));
  LaunchIndirectly();
  tests::Say(u"saved %d", EditAndSave());
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image) {
  const auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
  if (loaded->LoadOptionsSize != 0) {
    const std::u16string_view how(static_cast<char16_t*>(loaded->LoadOptions),
                                  loaded->LoadOptionsSize / sizeof(char16_t));
    const DevicePath volume = DevicePath::Of(loaded->DeviceHandle);
    tests::Say(u"started by %s from usb %d", how, volume.Has(DeviceNodeKind::Usb));
    return EFI_ABORTED;
  }
  engine::State().image_handle = image;
  return tests::RunDuringPost<Run>();
}
