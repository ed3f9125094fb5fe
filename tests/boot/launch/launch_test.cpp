#include "boot/launch/launch.h"

#include "base/byte_writer.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/flow/boot_loop.h"
#include "boot/launch/launch_path.h"
#include "boot/launch/loader_image.h"
#include "boot/launch/special_action.h"
#include "boot/options/enumeration.h"
#include "engine/hooks/hooks.h"
#include "engine/model/form_set_database.h"
#include "engine/model/special_conditions.h"
#include "protocols/boot_hand_back.h"
#include "protocols/boot_stages.h"
#include "tests/boot/options_fixture.h"
#include "uefi/driver_health.h"
#include "uefi/usb_io.h"

namespace tests {
namespace {

class Launch : public OptionsTest {
 protected:
  static EFI_STATUS LaunchPath(const DevicePath& path) {
    return boot::LaunchDevicePath(path, {}, boot::ReportFailure::Yes);
  }

  host::FileSystem& AddBootable(const DevicePath& path, int id) {
    host::FileSystem& volume = firmware.AddFileSystem(path);
    volume.Write(boot::kDefaultLoaderFile, Loader(id));
    return volume;
  }

  void Open(EFI_HANDLE handle, const Guid& protocol, EFI_HANDLE agent, EFI_HANDLE controller,
            uint32_t how) {
    void* interface = nullptr;
    ASSERT_EQ(Boot().OpenProtocol(handle, &protocol, &interface, agent, controller, how),
              EFI_SUCCESS);
  }
};

TEST_F(Launch, ThePickedEntryGoesFirstAndThenEveryOtherEnabledOne) {
  for (const uint16_t number : {0, 1, 2, 3}) PlantOption(number);
  PlantOption(4, kInactiveOption);
  EXPECT_EQ(boot::LaunchBootEntry(0), EFI_NOT_FOUND);
  boot::EnumerateLoadOptions();
  boot::FlowState().boot_menu_selection = 2;
  engine::CallHooks(engine::HOOK_BOOT_MENU_LAUNCH);
  EXPECT_EQ(started, (std::vector{2, 0, 1, 3}));
  EXPECT_EQ(firmware.variables().GetAs<uint32_t>(
                {u"BbsPopupCalled", Guid{"B540A530-6978-4DA7-91CB-7207D764D262"}}),
            0x55AA55AA);

  engine::State().setup_requested = true;
  boot::BootSelectedThenRemaining();
  EXPECT_EQ(started.size(), 4);
}

TEST_F(Launch, TheFirstInactiveEntryEndsTheListThatBoots) {
  PlantOption(0);
  PlantOption(1, kInactiveOption);
  PlantOption(2);
  loader_status = EFI_ABORTED;
  boot::EnumerateLoadOptions();
  // As written since, for the reading puts inactive entries last.
  PlantGlobal(u"BootOrder", Bytes{0, 0, 1, 0, 2, 0});
  EXPECT_EQ(boot::BootConfiguredOptions().kind, boot::BootOutcome::Kind::NothingBooted);
  EXPECT_EQ(started, std::vector{0});
}

TEST_F(Launch, ALoaderSeesItsOptionAndAllIsPutBackWhenItReturns) {
  bool ready_to_boot = false;
  const auto ready = Event::InGroup(kReadyToBootEventGroup, SetFlagNotify, &ready_to_boot);
  disk.Write(u"\\os.efi", firmware.images().Executable([&](EFI_HANDLE image) {
    const auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
    EXPECT_EQ(Copy({static_cast<uint8_t*>(loaded->LoadOptions), loaded->LoadOptionsSize}),
              (Bytes{1, 2, 3}));
    EXPECT_EQ(StoredOrder(boot::kBootCurrentVariable), OptionOrder{0x1A});
    EXPECT_EQ(engine::State().post_state, PostState::Booting);
    EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
    EXPECT_TRUE(ready_to_boot);
    EXPECT_EQ(TimesSignalled(kBeforeBootStage), 1);

    System().ConOut->OutputString(System().ConOut, u"stale");
    firmware.handles().Install(Guid{"6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"}, nullptr);
    EXPECT_FALSE(firmware.console().Contains(u"stale"));
    EXPECT_TRUE(System().ConOut->Mode->CursorVisible);
    return EFI_ABORTED;
  }));
  PlantGlobal(u"Boot001A", EncodeLoadOption(kActiveOption, u"OS", disk.PathOf(u"\\os.efi").bytes(),
                                            Bytes{1, 2, 3}));
  boot::EnumerateLoadOptions();
  engine::State().post_state = PostState::BootMenu;

  const ScopedTpl raised(TPL_CALLBACK);
  EXPECT_EQ(boot::LaunchBootOption(0x1A), EFI_ABORTED);
  EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  EXPECT_EQ(engine::State().post_state, PostState::BootMenu);
  EXPECT_EQ(firmware.variables().Find(boot::kBootCurrentVariable), nullptr);
  EXPECT_EQ(TimesSignalled(kAfterBootStage), 1);
  EXPECT_EQ(System().ConOut->Mode->Attribute, EFI_WHITE);
  EXPECT_FALSE(System().ConOut->Mode->CursorVisible);
  EXPECT_EQ(boot::LaunchBootOption(0x1B), EFI_NOT_FOUND);
}

TEST_F(Launch, ShortAndBarePathsFindTheirVolume) {
  for (const uint8_t signature : {1, 2}) {
    auto& volume = AddBootable(
        AppendDevicePath(host::SataPath(signature), PartitionNode(1, signature)), signature);
    volume.media.LogicalPartition = true;
    volume.Write(u"\\os.efi", Loader(10 + signature));
  }
  const auto on_partition = [](uint8_t signature, const char16_t* file) {
    return AppendDevicePath(PartitionNode(1, signature),
                            platform::BuildFileDevicePath(nullptr, file));
  };
  EXPECT_EQ(LaunchPath(on_partition(2, u"\\os.efi")), EFI_SUCCESS);
  EXPECT_EQ(LaunchPath(PartitionNode(1, 2)), EFI_SUCCESS);
  EXPECT_EQ(LaunchPath(AppendDevicePath(host::SataPath(1), PartitionNode(1, 1))), EFI_SUCCESS);
  EXPECT_EQ(LaunchPath(on_partition(3, u"\\os.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(LaunchPath(on_partition(1, u"\\gone.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(started, (std::vector{12, 2, 1}));
}

TEST_F(Launch, AUsbOptionBootsTheFirstStickThatMatches) {
  struct Stick : EFI_USB_IO_PROTOCOL {
    static EFI_STATUS EFIAPI Describe(EFI_USB_IO_PROTOCOL* self,
                                      EFI_USB_DEVICE_DESCRIPTOR* device) {
      *device = {};
      device->IdVendor = 0x1234;
      device->IdProduct = static_cast<Stick*>(self)->product;
      return EFI_SUCCESS;
    }
    static EFI_STATUS EFIAPI Languages(EFI_USB_IO_PROTOCOL* self, uint16_t** table,
                                       uint16_t* size) {
      *table = &static_cast<Stick*>(self)->product;
      *size = 2;
      return EFI_SUCCESS;
    }
    static EFI_STATUS EFIAPI Serial(EFI_USB_IO_PROTOCOL*, uint16_t, uint8_t, char16_t** text) {
      *text = reinterpret_cast<char16_t*>(PoolBuffer::CopyOf(BytesOf(u"S1"))->Release());
      return EFI_SUCCESS;
    }
    uint16_t product;
  };
  constexpr Guid kDiskIo{"CE345171-BA0B-11D2-8E4F-00A0C969723B"};
  std::array<Stick, 2> sticks{};
  for (const uint8_t port : {0, 1}) {
    Stick& stick = sticks[port];
    stick.product = port;
    stick.UsbGetDeviceDescriptor = Stick::Describe;
    stick.UsbGetSupportedLanguages = Stick::Languages;
    stick.UsbGetStringDescriptor = Stick::Serial;
    EFI_HANDLE device = firmware.handles().Install<EFI_USB_IO_PROTOCOL>(&stick);
    firmware.handles().Install(kDiskIo, &stick, device);
    Open(device, kDiskIo, firmware.image(), AddBootable(host::UsbPath(port), port).handle(),
         EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  }
  const auto by_class = [](uint16_t product, uint8_t code) {
    return host::NodePath(DeviceNodeKind::UsbClass,
                          BytesOf(UsbClassNodeData{0xFFFF, product, code, 0xFF, 0xFF}));
  };
  const auto by_serial = [](std::u16string_view serial) {
    return host::NodePath(
        DeviceNodeKind::UsbWwid,
        ByteWriter().Write(UsbWwidNodeData{0, 0x1234, 1}).Append(ElementBytes(serial)).bytes());
  };
  const size_t loaded = firmware.images().loaded_count();
  for (const DevicePath& path : {by_class(0xFFFF, 0xFF), by_class(1, 0), by_class(1, 8),
                                 by_serial(u"S1"), by_serial(u"S2"), by_serial(u"")}) {
    LaunchPath(path);
  }
  EXPECT_EQ(started, (std::vector{0, 1, 1}));
  EXPECT_EQ(firmware.images().loaded_count(), loaded);
}

TEST_F(Launch, ARefusalIsShownAndARepairedDeviceGetsASecondChance) {
  disk.Write(u"\\os.efi", Loader(1));
  firmware.calls().Fail(host::Call::LoadImage, EFI_ACCESS_DENIED);
  EXPECT_EQ(LaunchPath(disk.PathOf(u"\\os.efi")), EFI_NOT_FOUND);
  EXPECT_TRUE(post_manager.boxes.at(0).starts_with(u"Secure Boot Violation: "));

  struct Driver : EFI_DRIVER_HEALTH_PROTOCOL {
    static EFI_STATUS EFIAPI Get(Self* self, EFI_HANDLE, EFI_HANDLE,
                                 EFI_DRIVER_HEALTH_STATUS* health, EFI_DRIVER_HEALTH_HII_MESSAGE**,
                                 EFI_HII_HANDLE*) {
      *health = static_cast<Driver*>(self)->health;
      return EFI_SUCCESS;
    }
    static EFI_STATUS EFIAPI Mend(Self* self, EFI_HANDLE, EFI_HANDLE,
                                  EFI_DRIVER_HEALTH_REPAIR_NOTIFY) {
      static_cast<Driver*>(self)->health = EfiDriverHealthStatusHealthy;
      return EFI_SUCCESS;
    }
    EFI_DRIVER_HEALTH_STATUS health;
  } driver{{Driver::Get, Driver::Mend}, EfiDriverHealthStatusRepairRequired};
  // A driver that holds its own protocol open must not make the search go round for ever.
  EFI_HANDLE other = firmware.handles().Install<EFI_DRIVER_HEALTH_PROTOCOL>(&driver);
  Open(other, Driver::kGuid, other, other, EFI_OPEN_PROTOCOL_BY_DRIVER);
  firmware.handles().Install<EFI_DRIVER_HEALTH_PROTOCOL>(&driver, disk.handle());
  Open(disk.handle(), Driver::kGuid, other, disk.handle(), EFI_OPEN_PROTOCOL_BY_DRIVER);

  firmware.calls().Fail(host::Call::LoadImage, EFI_DEVICE_ERROR);
  EXPECT_EQ(LaunchPath(disk.PathOf(u"\\os.efi")), EFI_SUCCESS);
  driver.health = EfiDriverHealthStatusFailed;
  firmware.calls().Fail(host::Call::LoadImage, EFI_DEVICE_ERROR);
  EXPECT_EQ(LaunchPath(disk.PathOf(u"\\os.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(post_manager.boxes.size(), 1);
}

TEST_F(Launch, FilesAreTriedOnEveryVolumeUntilOneSucceeds) {
  constexpr Guid kFile{"11111111-2222-3333-4444-555555555555"};
  firmware.AddVolume().AddSection(kFile, EFI_SECTION_PE32, Loader(1));
  firmware.AddFileSystem(host::UsbPath(1)).Write(u"\\b.efi", Loader(2));
  firmware.AddFileSystem(host::UsbPath(2)).Write(u"\\b.efi", Loader(3));
  EXPECT_EQ(boot::LaunchFirmwareFile(kFile), EFI_SUCCESS);
  EXPECT_EQ(boot::LaunchFirstOfFiles(u"\\a.efi|\\b.efi|\\b.efi"), EFI_SUCCESS);
  loader_status = EFI_LOAD_ERROR;
  EXPECT_EQ(boot::LaunchFileOnAnyVolume(u"\\b.efi"), EFI_LOAD_ERROR);
  EXPECT_EQ(started, (std::vector{1, 2, 2, 3}));
}

TEST_F(Launch, AHandedBackBootIsLeftToThePlatform) {
  PlantOption(1);
  boot::EnumerateLoadOptions();
  boot::FlowState().action_code = boot::BootFlowCode::HandBack;
  EXPECT_EQ(boot::LaunchBootOption(1), EFI_UNSUPPORTED);
  struct Platform {
    static EFI_STATUS EFIAPI Boot() { return EFI_NO_MEDIA; }
  };
  BOOT_HAND_BACK_PROTOCOL hand_back{Platform::Boot};
  firmware.handles().Install(&hand_back);
  EXPECT_EQ(boot::LaunchBootOption(1), EFI_NO_MEDIA);
  EXPECT_TRUE(started.empty());
}

TEST_F(Launch, ATextPagesShellControlLaunchesOnlyWhenNothingSpeaksAgainstIt) {
  EnterSetup();
  std::optional<engine::ControlRecord> shell;
  for (const auto& page : engine::AllPages()) {
    for (const engine::ControlRecord& control : page->controls) {
      const auto condition = engine::FindConditionVarstore(control);
      if (condition && condition->list->launches_paths) shell = control;
    }
  }
  ASSERT_TRUE(shell);
  firmware.Start([&] { EXPECT_FALSE(boot::HandleSpecialControlAction(*shell).exit); });
  EXPECT_TRUE(firmware.RunUntilShown(u"WARNING"));
  firmware.Press(host::kEnter);
  ASSERT_TRUE(firmware.RunUntilReturned());

  const std::u16string& paths = engine::FindConditionVarstore(*shell)->list->paths;
  disk.Write(paths.substr(paths.rfind(u'|') + 1), Loader(1));
  EXPECT_TRUE(boot::HandleSpecialControlAction(*shell).exit);
  boot::FlowState().stay_in_setup = true;
  EXPECT_FALSE(boot::HandleSpecialControlAction(*shell).exit);
  engine::State().reset_required = true;
  firmware.keyboard().QueueAfter(100, host::kEnter);
  EXPECT_TRUE(boot::HandleSpecialControlAction(*shell).exit_with_reset);
  EXPECT_EQ(started, std::vector{1});
}

}  // namespace
}  // namespace tests
