#include "board/board.h"
#include "board/hardware/hardware_bus.h"
#include "board/legacy/shadow_ram.h"
#include "board/policy/cmos.h"
#include "board/policy/platform_hooks.h"
#include "board/policy/policies.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/hooks/board_status.h"
#include "boot/hooks/legacy_tables.h"
#include "boot/hooks/post_hooks.h"
#include "boot/hooks/processor_family.h"
#include "boot/hooks/working_copy.h"
#include "boot/launch/launch.h"
#include "boot/options/enumeration.h"
#include "boot/save/load_defaults.h"
#include "boot/save/save.h"
#include "engine/hooks/hooks.h"
#include "engine/model/form_set_database.h"
#include "platform/firmware/order_variables.h"
#include "platform/hardware/hardware.h"
#include "protocols/legacy_region.h"
#include "protocols/password_variable.h"
#include "protocols/platform_hooks.h"
#include "protocols/platform_policy.h"
#include "protocols/post_control.h"
#include "protocols/secure_boot_variables.h"
#include "protocols/storage_bus.h"
#include "tests/boot/options_fixture.h"

namespace tests {
namespace {

class BoardHooks : public OptionsTest {
 protected:
  SetupVariable StoredSetup() {
    return firmware.variables().GetAs<SetupVariable>(kStoredSetup).value();
  }

  void StoreCsmState(CsmMode state) {
    SetupVariable setup = StoredSetup();
    setup.csm_state = state;
    Plant(kStoredSetup, BytesOf(setup));
  }
};

TEST_F(BoardHooks, TheFirstSaveDerivesTheCsmState) {
  using enum CsmMode;
  constexpr VariableName kForce{u"ForceCsmEnable", SetupVariable::kGuid};
  const struct {
    CsmMode choice;
    uint8_t secure_boot;
    bool forced;
    CsmMode state;
  } kCases[] = {{Auto, 1, false, Disabled},
                {Auto, 1, true, Enabled},
                {Auto, 0, false, Enabled},
                {Disabled, 0, true, Disabled},
                {Enabled, 0, false, Enabled}};
  for (const auto& [choice, secure_boot, forced, state] : kCases) {
    StoreCsmState(Disabled);
    Plant(kDefaultBootOrderVariable, Bytes(2));
    forced ? Plant(kForce, Bytes(1)) : firmware.variables().Delete(kForce);
    EnterSetup();
    EditedSetup().csm_choice = choice;
    EditedSetup().video_rom_policy = OptionRomPolicy::Ignore;
    *boot::FindWorkingCopy<uint8_t>(kSecureBootSetupName, kSecureBootSetupGuid) = secure_boot;

    ASSERT_TRUE(boot::SaveAllSetupVariables());
    EXPECT_EQ(StoredSetup().csm_state, state);
    EXPECT_EQ(StoredSetup().video_rom_policy == OptionRomPolicy::LegacyOnly, choice == Auto);
    EXPECT_EQ(firmware.variables().Find(kDefaultBootOrderVariable) == nullptr, state == Enabled);
  }
}

TEST_F(BoardHooks, DefaultsLeaveTheSecurityDevicesStateAsItIs) {
  Bytes record(sizeof(TPM_POLICY_PROTOCOL));
  for (size_t i = 0; i < record.size(); ++i) record[i] = 100 + i;
  record[24] = 0x15;
  firmware.handles().Install(TPM_POLICY_PROTOCOL::kGuid, record.data());
  Plant({u"PCRBitmap", TPM_POLICY_PROTOCOL::kPcrBitmapGuid}, BytesOf(uint64_t{0x1B}));
  EnterSetup();
  engine::StandardDefaults()[engine::EngineVariable::Setup]
                            [offsetof(SetupVariable, tpm_discrete_selected)] = 1;
  EditedSetup().tpm_discrete_selected = 1;

  boot::LoadSetupDefaults(engine::StandardDefaults());
  const ByteSpan setup = BytesOf(EditedSetup());
  EXPECT_EQ(Copy(setup.subspan(9, 4)), (Bytes{104, 109, 110, 111}));
  EXPECT_EQ(Copy(setup.subspan(14, 7)), (Bytes{112, 113, 108, 103, 1, 114, 119}));
  EXPECT_EQ(setup[25], 123);
  EXPECT_EQ(Copy(setup.subspan(28, 10)), (Bytes{1, 2, 0, 8, 0x10, 1, 0, 4, 0, 1}));
}

TEST_F(BoardHooks, TheAcpiPointersCopyIsClearedOnlyWhereThatIsSafeAndNeeded) {
  constexpr uint64_t kCopy = 0xE0000;
  Bytes acpi(36, 'R');
  constexpr Guid kAcpiTable{"EB9D2D30-2D88-11D3-9A16-0090273FC14D"};
  constexpr VariableName kExitFlag{u"Exitflag", LEGACY_REGION_PROTOCOL::kGuid};
  board::StartHardwareBus();
  board::StartShadowRam();
  EXPECT_EQ(boot::CopyTablesToLegacyRegionHook(), EFI_NOT_FOUND);
  Boot().InstallConfigurationTable(&kAcpiTable, acpi.data());
  Plant(kExitFlag, Bytes(1));
  EXPECT_EQ(boot::CopyTablesToLegacyRegionHook(), EFI_SUCCESS);
  EXPECT_NE(platform::ReadMmio8(kCopy), 'R');

  firmware.variables().Delete(kExitFlag);
  EXPECT_EQ(boot::CopyTablesToLegacyRegionHook(), EFI_SUCCESS);
  EXPECT_EQ(platform::ReadMmio32(kCopy + 48), ReadAt<uint32_t>(BytesOf("IFE$")).value_or(0));
  StoreCsmState(CsmMode::Enabled);
  EXPECT_EQ(boot::ClearLegacyTableCopyHook(), EFI_UNSUPPORTED);
  firmware.hardware().cpuid[0] = {1, 0x68747541, 0x444D4163, 0x69746E65};
  StoreCsmState(CsmMode::Disabled);
  boot::ClearLegacyTableCopyHook();
  EXPECT_EQ(platform::ReadMmio8(kCopy + 35), 'R');

  StoreCsmState(CsmMode::Enabled);
  EXPECT_EQ(boot::ClearLegacyTableCopyHook(), EFI_SUCCESS);
  EXPECT_EQ(platform::ReadMmio8(kCopy + 35), 0);
  platform::WriteMmio8(kCopy, 1);
  EXPECT_EQ(platform::ReadMmio8(kCopy), 0) << "the region must be write-protected again";
  EXPECT_EQ(platform::ReadMsr(0xC0010010), 0);
}

TEST_F(BoardHooks, LeavingSetupTouchesTheCmosOnlyOnThisBoard) {
  engine::CallHooks(engine::HOOK_BEFORE_SETUP_EXIT);
  EXPECT_TRUE(firmware.hardware().log.empty());
  EXPECT_EQ(boot::ReadBoardStatusRegister().status(), EFI_NOT_FOUND);

  board::StartHardwareBus();
  board::StartCmos();
  board::StartPolicies();
  board::StartPlatformHooks();
  platform::WritePort8(0x72, 0x84);
  platform::WritePort8(0x73, 0x41);
  engine::CallHooks(engine::HOOK_CHECK_SETUP_PASSWORD);
  EXPECT_EQ(platform::ReadPort8(0x73), 0x43);
  engine::CallHooks(engine::HOOK_BEFORE_SETUP_EXIT);
  EXPECT_EQ(platform::ReadPort8(0x73), 0x41);
  EXPECT_EQ(boot::ReadBoardStatusRegister()->memory_controller, 2);
}

TEST_F(BoardHooks, OnlyUnlockedDrivesWithAPasswordAreToldToForgetIt) {
  struct Bus {
    static EFI_STATUS EFIAPI Execute(StorageDevice* drive, StorageCommand* command) {
      std::memcpy(drive->reserved1, command, sizeof *command);
      return EFI_SUCCESS;
    }
  };
  constexpr uint16_t kWords[][3] = {
      {6, 0x40, 0b111}, {6, 0x40, 0b001}, {0xFFFF, 0x40, 0b011}, {6, 0, 0b011}, {6, 0x40, 0b011}};
  std::array<StorageDevice, std::size(kWords)> drives{};
  for (size_t i = 0; i < drives.size(); ++i) {
    drives[i].identify[76] = kWords[i][0];
    drives[i].identify[78] = kWords[i][1];
    drives[i].identify[128] = kWords[i][2];
    if (i > 0) drives[i - 1].next = &drives[i];
  }
  STORAGE_BUS_PROTOCOL bus{};
  bus.devices = drives.data();
  bus.ExecuteNonDataCommand = Bus::Execute;
  firmware.handles().Install(&bus);

  engine::CallHooks(engine::HOOK_BEFORE_SETUP_EXIT);
  for (const StorageDevice& drive : drives) {
    const Bytes sent{drive.reserved1[12], drive.reserved1[14], drive.reserved1[23]};
    EXPECT_EQ(sent, (&drive == &drives.back() ? Bytes{0x90, 6, 0xEF} : Bytes(3)));
  }
}

TEST_F(BoardHooks, TheAlternateLoaderRunsOnceAndOnlyFromAFixedDisk) {
  board::StartPlatformHooks();
  PlantOption(1);
  boot::EnumerateLoadOptions();
  for (const uint8_t port : {7, 8}) {
    host::FileSystem& volume = firmware.AddFileSystem(host::SataPath(port));
    volume.media.RemovableMedia = port == 7;
    volume.Write(u"\\EFI\\Rescue\\Boot\\bootmgfw.efi", Loader(port));
  }
  Plant({u"AlternateLoader", board::kBoardVariableGuid}, BytesOf(AlternateLoader{1, u"Rescue"}));
  boot::LaunchBootOption(1);
  boot::LaunchBootOption(1);
  EXPECT_EQ(started, (std::vector{8, 1, 1}));
}

TEST_F(BoardHooks, ThePolicyWaivesTheBootPasswordUnlessAVariableInsists) {
  board::StartPolicies();
  boot::InstallPostControlProtocol();
  Bytes passwords(sizeof(PasswordVariable));
  passwords[0] = 'A';
  firmware.variables().Set({PasswordVariable::kName, PasswordVariable::kGuid},
                           platform::kStoredVariable, passwords);
  Locate<PASSWORD_POLICY_PROTOCOL>()->ask_at_boot = 0;
  EXPECT_FALSE(boot::CheckBootPasswordIfRequired());

  Plant({u"CheckUserPSW", Guid{"EF08280A-BC68-491B-AB3B-592562DAE583"}}, Bytes{1});
  firmware.Start([] { EXPECT_TRUE(boot::CheckBootPasswordIfRequired()); });
  firmware.Type(u"a\r");
  EXPECT_TRUE(firmware.RunUntilReturned());
}

TEST_F(BoardHooks, OtherDriversCanPollThePostKeysAndPutOffAReset) {
  board::StartPolicies();
  engine::CallHooks(engine::HOOK_ENTRY_INIT);
  const auto* control = Locate<POST_CONTROL_PROTOCOL>();
  uint8_t setup = 9;
  uint32_t code = 9;
  EXPECT_EQ(control->PollPostKeys(&setup, &code), EFI_NOT_READY);
  firmware.keyboard().Queue(SCAN_DELETE);
  EXPECT_EQ(control->PollPostKeys(&setup, &code), EFI_SUCCESS);
  EXPECT_EQ(setup, 1);

  boot::HandlePendingResetRequest();
  EXPECT_FALSE(firmware.DidReset());
  *Locate<RESET_REQUEST_PROTOCOL>() = {1, EfiResetWarm};
  boot::HandlePendingResetRequest();
  EXPECT_EQ(firmware.reset_type(), EfiResetWarm);
}

TEST_F(BoardHooks, ConsoleInputIsAnnouncedAsSoonAsItExists) {
  bool announced = false;
  const auto watch =
      Event::InGroup(Guid{"1BB13967-8B24-411B-9828-18D285A9CC4D"}, SetFlagNotify, &announced);
  auto* input = std::exchange(System().ConIn, nullptr);
  boot::SignalConsoleInReady();
  EXPECT_FALSE(announced);
  System().ConIn = input;
  firmware.handles().Install(input);
  EXPECT_TRUE(std::exchange(announced, false));
  firmware.handles().Install(input);
  EXPECT_FALSE(announced);
}

TEST_F(BoardHooks, ProcessorSettingsAreCopiedForTheInstalledFamilyOnly) {
  EnterSetup();
  engine::GetVariableRecord(engine::EngineVariable::Timeout)->guid =
      Guid{"3A997502-647A-4C82-998E-52EF9486A247"};
  Edit(engine::EngineVariable::Timeout, {0x0102});
  firmware.hardware().cpuid[0x80000001] = {0x00810F81, 0x20000000, 0, 0};
  engine::CallHooks(engine::HOOK_SETUP_ENTER);
  EXPECT_EQ(boot::ProcessorFamilyCopy(boot::ProcessorFamily::WithGraphics), (Bytes{2, 1}));
  EXPECT_FALSE(boot::ProcessorFamilyCopy(boot::ProcessorFamily::Desktop));
}

}  // namespace
}  // namespace tests
