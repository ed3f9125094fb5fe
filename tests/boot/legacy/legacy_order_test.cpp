#include "boot/legacy/legacy_order.h"

#include "base/byte_writer.h"
#include "board/hardware/hardware_bus.h"
#include "board/legacy/legacy_bios.h"
#include "board/legacy/shadow_ram.h"
#include "boot/launch/launch.h"
#include "boot/legacy/bbs_table.h"
#include "boot/legacy/current_group.h"
#include "boot/legacy/device_names.h"
#include "boot/options/boot_entries.h"
#include "boot/options/deletion.h"
#include "boot/options/enumeration.h"
#include "boot/save/load_defaults.h"
#include "boot/save/save.h"
#include "engine/variables/question_value.h"
#include "platform/firmware/order_variables.h"
#include "tests/boot/options_fixture.h"

namespace tests {
namespace {

using engine::EngineVariable;

constexpr VariableName kDisabledDevs{u"DisabledDevs", Guid{"B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"}};

// The words of one group.
OptionOrder Group(BbsType type, OptionOrder entries) {
  entries.insert(entries.begin(), {Raw(type), 0, static_cast<uint16_t>(2 + 2 * entries.size())});
  return entries;
}

OptionOrder operator+(OptionOrder first, const OptionOrder& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A legacy BIOS with eight devices on USB ports of the same numbers. Each boot notes the
// priorities.
class LegacyOrder : public OptionsTest {
 protected:
  struct Bios : EFI_LEGACY_BIOS_PROTOCOL {
    std::array<BBS_TABLE, 8> table{};
    std::vector<OptionOrder> boots;
  };

  LegacyOrder() {
    bios.GetBbsInfo = GetInfo;
    bios.LegacyBoot = NoteBoot;
    for (uint8_t i = 0; i < bios.table.size(); ++i) {
      bios.table[i].BootPriority = kBbsUnprioritised;
      bios.table[i].DeviceType = BbsType::HardDisk;
      bios.table[i].Handle = firmware.handles().AddDevice(host::UsbPath(i));
    }
    firmware.handles().Install<EFI_LEGACY_BIOS_PROTOCOL>(&bios);
  }

  static EFI_STATUS EFIAPI GetInfo(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t*, HDD_INFO**,
                                   uint16_t* count, BBS_TABLE** table) {
    *count = 8;
    *table = static_cast<Bios*>(self)->table.data();
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI NoteBoot(EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL*,
                                    uint32_t, void*) {
    OptionOrder& priorities = static_cast<Bios*>(self)->boots.emplace_back();
    for (const BBS_TABLE& entry : static_cast<Bios*>(self)->table) {
      priorities.push_back(uint16_t{entry.BootPriority});
    }
    return EFI_NOT_FOUND;
  }

  void PlantLegacy(uint16_t number, BbsType type, const DevicePath& device = {}) {
    ByteWriter paths;
    paths.Append(host::NodePath(DeviceNodeKind::Bbs, BytesOf(type)).bytes());
    if (!device.empty()) paths.Append(device.bytes());
    PlantGlobal(boot::BootVariableName(number),
                EncodeLoadOption(kActiveOption, u"Legacy", paths.bytes()));
  }

  void Rebuild(const OptionOrder& words) {
    Plant(kLegacyDevOrderVariable, ElementBytes(words));
    EnterSetup();
  }

  OptionOrder Stored() { return StoredOrder(kLegacyDevOrderVariable); }

  Bios bios{};
};

using enum BbsType;

TEST_F(LegacyOrder, OnlyTheDeviceThatWasDisabledStaysSo) {
  PlantLegacy(1, HardDisk);
  PlantLegacy(2, EmbeddedNetwork);
  const OptionOrder order = Group(HardDisk, {3, 0xFF05, 4}) + Group(EmbeddedNetwork, {0xFF06});
  Rebuild(order);
  EXPECT_EQ(Stored(), Group(HardDisk, {3, 5, 4}) + Group(EmbeddedNetwork, {6}));

  Plant(kDisabledDevs,
        ByteWriter().Append(host::UsbPath(6).bytes()).Append(host::UsbPath(5).bytes()).bytes());
  Rebuild(order);
  EXPECT_EQ(Stored(), Group(HardDisk, {3, 4, 0xFF05}) + Group(EmbeddedNetwork, {6}));
  EXPECT_EQ(boot::CountBootEntries(), 4);
  EXPECT_EQ(boot::GetBootEntryName(1), u"USB 4 HDD");
  EXPECT_FALSE(boot::IsBootEntryDisabled(1));
  EXPECT_TRUE(boot::IsBootEntryDisabled(2));
  EXPECT_TRUE(boot::IsBootEntryDisabled(2, boot::EntryOrder::Cached, boot::DisabledBy::Order));
}

TEST_F(LegacyOrder, OptionsAndGroupsWithoutAPartnerAreDropped) {
  PlantLegacy(1, Usb, host::UsbPath(2));
  PlantOption(2);
  PlantLegacy(3, Usb);
  PlantLegacy(4, Usb);
  Rebuild(Group(CdRom, {0}) + Group(Usb, {1}) + Group(Usb, {2, 200}));
  EXPECT_EQ(Stored(), Group(Usb, {2, 200}) + Group(Usb, {1}));
  EXPECT_EQ(StoredOrder(), (OptionOrder{1, 2, 3}));
  EXPECT_EQ(StoredOrder({u"LegacyDev", kLegacyOrderGuid}), OptionOrder{2});
  EXPECT_EQ(boot::GetBootEntryName(1), u"Unknown");
  EXPECT_EQ(boot::LaunchBootEntry(1), EFI_UNSUPPORTED);
  boot::DeleteBootOption(1);
  EXPECT_NE(boot::FindBootOption(1), nullptr);

  for (const uint16_t length : {0, 40}) {
    const OptionOrder damaged = Group(Usb, {2}) + OptionOrder{Raw(Usb), 0, length, 1};
    Rebuild(damaged);
    EXPECT_EQ(Stored(), damaged);
    EXPECT_EQ(boot::CountBootEntries(), 1);
  }
}

TEST_F(LegacyOrder, ASaveStoresDisabledDevicesAndFollowsTheBootOrder) {
  PlantLegacy(1, HardDisk);
  PlantLegacy(2, CdRom);
  const OptionOrder original = Group(HardDisk, {5, 3}) + Group(CdRom, {1});
  Plant(kDefaultLegacyDevOrderVariable, ElementBytes(original));
  Rebuild(original);
  boot::SelectLegacyGroup(0);
  ASSERT_EQ(engine::SetQuestionNumber(EngineVariable::LegacyDevOrder, 6, 2, kOrderMarker),
            EFI_SUCCESS);
  Edit(EngineVariable::BootOrder, {2, 1});

  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(Stored(), Group(CdRom, {1}) + Group(HardDisk, {3, 0xFF05}));
  EXPECT_EQ(Edited(EngineVariable::LegacyDevOrder),
            Group(CdRom, {1}) + Group(HardDisk, {3, kOrderMarker}));
  EXPECT_EQ(firmware.variables().Get(kDisabledDevs), Copy(host::UsbPath(5).bytes()));
  EXPECT_EQ(boot::GetBootOptionDisplayName(*boot::FindBootOption(1)), u"USB 3 HDD");
  Edit(EngineVariable::LegacyDevOrder, Group(CdRom, {kOrderMarker}) + Group(HardDisk, {3, 5}));
  EXPECT_EQ(boot::GetBootOptionDisplayName(*boot::FindBootOption(2)), u"Disabled in BBS Order");

  boot::LoadSetupDefaults(engine::StandardDefaults());
  EXPECT_EQ(Edited(EngineVariable::LegacyDeviceCount), OptionOrder{2});
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(Stored(), Group(CdRom, {1}) + Group(HardDisk, {5, 3}));
  EXPECT_EQ(firmware.variables().Find(kDisabledDevs), nullptr);
}

TEST_F(LegacyOrder, PrioritiesFollowTheOrderAndThePickedDeviceGoesFirst) {
  constexpr uint16_t kNone = kBbsUnprioritised;
  PlantLegacy(1, HardDisk);
  PlantLegacy(2, CdRom);
  PlantOption(3);
  bios.table[7].BootPriority = kBbsIgnore;
  Plant(kDisabledDevs, host::UsbPath(2).bytes());
  Rebuild(Group(HardDisk, {4, 3, 0xFF02}) + Group(CdRom, {0}));

  EXPECT_EQ(boot::LaunchBootOption(2, OptionOrder{2, 3, 1}), EFI_NOT_FOUND);
  EXPECT_EQ(bios.boots,
            std::vector(1, OptionOrder{0, kNone, kBbsDoNotBoot, 2, 1, kNone, kNone, kBbsIgnore}));

  bios.boots.clear();
  boot::LaunchBootEntry(1);
  EXPECT_EQ(bios.boots,
            std::vector(3, OptionOrder{2, kNone, kBbsDoNotBoot, 0, 1, kNone, kNone, kBbsIgnore}));
  EXPECT_EQ(boot::LaunchBootEntry(4), EFI_SUCCESS);
  EXPECT_EQ(started, std::vector{3});
  EXPECT_EQ(boot::LaunchBootEntry(5), EFI_OUT_OF_RESOURCES);
}

TEST_F(LegacyOrder, DevicesAreNamedByHowTheyAreAttached) {
  using Kind = DeviceNodeKind;
  std::array<HDD_INFO, 2> channels{};
  channels[1].IdentifyDrive[0][76] = 0b100;
  const auto filled = [](size_t size, size_t offset, uint8_t value) {
    Bytes data(size);
    data[offset] = value;
    return data;
  };
  const struct {
    Kind kind;
    Bytes data;
    uint16_t index;
    std::optional<std::u16string> text;
  } kCases[] = {
      {Kind::Atapi, {1, 0}, 3, u"SATA 2"},
      {Kind::Atapi, {1, 1}, 4, u"Secondary Slave"},
      {Kind::Atapi, {0, 1}, 0, u"Primary Slave"},
      {Kind::Atapi, {9, 9}, 5, std::nullopt},
      {Kind::UsbClass, filled(7, 4, 8), 1, u"USB 8h - Mass Storage Device"},
      {Kind::FibreChannel, filled(20, 12, 3), 1, u"Fibre Channel 0 LUN 3"},
      {Kind::InfiniBand, filled(44, 36, 7), 1, u"InfiniBand Device 7"},
      {Kind::Ipv6, filled(56, 32, 68), 1, u"Network IPv6 Device 68"},
      {Kind::MacAddress, Bytes(33, 'a'), 1, u"Mac: " + std::u16string(32, u'a')},
  };
  for (const auto& [kind, data, index, text] : kCases) {
    EXPECT_EQ(boot::GetLegacyDeviceText(host::NodePath(kind, data), index, channels), text);
  }
}

using BoardLegacyBios = OptionsTest;

TEST_F(BoardLegacyBios, ItsOptionsComeAndGoWithTheSettingAndKeepTheUsersOrder) {
  firmware.AddFileSystem(host::SataPath(0));
  firmware.AddFileSystem(host::UsbPath(1));
  const auto start = [&](CsmMode mode) {
    Reboot();
    SetupVariable setup = firmware.variables().GetAs<SetupVariable>(kStoredSetup).value();
    setup.csm_choice = setup.csm_state = mode;
    Plant(kStoredSetup, BytesOf(setup));
    board::StartHardwareBus();
    board::StartShadowRam();
    ASSERT_EQ(board::StartLegacyBios(), EFI_SUCCESS);
    EnterSetup();
  };
  start(CsmMode::Enabled);
  ASSERT_EQ(boot::CountBootEntries(), 3);
  EXPECT_EQ(boot::GetBootEntryName(1), u"SATA6G_1  (64MB)  ");
  EXPECT_EQ(boot::GetBootEntryName(2), u"USB 1 USB  (64MB)  ");

  const OptionOrder edited = Group(HardDisk, {1, kOrderMarker}) + Group(Usb, {2});
  Edit(EngineVariable::LegacyDevOrder, edited);
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  start(CsmMode::Enabled);
  EXPECT_EQ(Edited(EngineVariable::LegacyDevOrder), edited);

  start(CsmMode::Disabled);
  EXPECT_FALSE(boot::LocateLegacyBios());
  EXPECT_TRUE(boot::BootOptionList().empty());
}

}  // namespace
}  // namespace tests
