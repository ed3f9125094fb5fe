#include "base/byte_writer.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/launch/hot_keys.h"
#include "boot/options/boot_entries.h"
#include "boot/options/boot_now_list.h"
#include "boot/options/device_text.h"
#include "boot/options/enumeration.h"
#include "platform/text/format.h"
#include "tests/boot/options_fixture.h"

namespace tests {
namespace {

using engine::EngineVariable;
using OptionLists = OptionsTest;

constexpr VariableName kOptionCount{u"BootManager", Guid{"B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"}};

TEST_F(OptionLists, TheStoredOrderIsNormalisedWhateverDamageTheStoreHolds) {
  PlantOption(1, kInactiveOption);
  PlantOption(2);
  PlantOption(3);
  PlantOption(4, kHiddenOption);
  const Bytes good = EncodeLoadOption(kActiveOption, u"Bad", host::PciPath(1).bytes());
  for (size_t size = 1; size < good.size(); ++size) {
    PlantGlobal(boot::BootVariableName(4 + size), ByteSpan(good).first(size));
  }
  Plant({u"Boot0002", SetupVariable::kGuid}, good);
  for (const char16_t* name : {u"boot0003", u"Boot1", u"BootABCDE", u"Boot00G1"})
    PlantGlobal(name, good);
  Plant(boot::kBootOrderVariable, ElementBytes(OptionOrder{3, 5, 1, 3, 3, 3, 0x99}));

  ASSERT_EQ(boot::EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(StoredOrder(), (OptionOrder{3, 2, 1, 4}));
  EXPECT_EQ(firmware.variables().GetAs<uint16_t>(kOptionCount), 4);
  EXPECT_EQ(boot::FindBootOption(2)->description, u"Option 2");
  EXPECT_EQ(boot::FindBootOption(3)->description, u"Option 3");

  PlantOption(3, kHiddenOption);
  Plant(boot::kBootOrderVariable, ElementBytes(OptionOrder{3, 1}));
  boot::EnumerateLoadOptions();
  EXPECT_EQ(StoredOrder(), (OptionOrder{2, 1, 4, 3}));
}

TEST_F(OptionLists, DriversHaveTheirOwnOrderAndMarker) {
  const DevicePath path = host::PciPath(1);
  PlantGlobal(u"DriverFFFF", EncodeLoadOption(kInactiveOption, u"A", path.bytes()));
  PlantGlobal(u"driverfffe", EncodeLoadOption(kActiveOption, u"B", path.bytes(), Bytes{7, 8}));
  Plant(boot::kBootOrderVariable, ElementBytes(OptionOrder{1}));
  EnterSetup();
  EXPECT_EQ(StoredOrder(boot::kDriverOrderVariable), (OptionOrder{0xFFFE, 0xFFFF}));
  EXPECT_EQ(Edited(EngineVariable::DriverOrder), (OptionOrder{0xFFFE, 0xFFFD}));
  EXPECT_EQ(boot::FindDriverOption(0xFFFE)->optional_data, (Bytes{7, 8}));
  EXPECT_EQ(boot::DisabledBootMarker(), 0xFFFF);
  EXPECT_EQ(firmware.variables().Find(boot::kBootOrderVariable), nullptr);
}

TEST_F(OptionLists, AHandedBackBootReadsOneOptionAndWritesNothing) {
  PlantOption(1);
  PlantOption(2);
  Plant(boot::kBootOrderVariable, ElementBytes(OptionOrder{2, 9}));
  Plant(boot::kBootFlowVariable, BytesOf(boot::BootFlowCode::HandBack));
  firmware.variables().TakeWrites();
  ASSERT_EQ(boot::EnumerateLoadOptions(), EFI_SUCCESS);
  ASSERT_EQ(boot::BootOptionList().size(), 1);
  EXPECT_EQ(boot::BootOptionList()[0].number, 2);
  EXPECT_TRUE(firmware.variables().TakeWrites().empty());

  firmware.handles().Remove(EFI_UNICODE_COLLATION_PROTOCOL::kGuid);
  firmware.handles().Remove(EFI_UNICODE_COLLATION_PROTOCOL::kFirstEditionGuid);
  EXPECT_EQ(boot::EnumerateLoadOptions(), EFI_NOT_FOUND);
  EXPECT_TRUE(boot::BootOptionList().empty());
}

TEST_F(OptionLists, ADiskOptionShowsTheSizeOfTheWholeDisk) {
  const DevicePath partition = AppendDevicePath(host::SataPath(0), PartitionNode(1, 7));
  EFI_BLOCK_IO_MEDIA& whole = firmware.AddFileSystem(host::SataPath(0)).media;
  whole.LastBlock = 0x1FFFFF;
  firmware.AddFileSystem(partition).media.LogicalPartition = true;
  PlantGlobal(u"Boot0001", EncodeLoadOption(kActiveOption, u"Disk  ", partition.bytes()));
  boot::EnumerateLoadOptions();
  EXPECT_EQ(boot::GetBootEntryName(0), u"Disk (1024MB) ");

  whole.MediaPresent = false;
  boot::EnumerateLoadOptions();
  EXPECT_EQ(boot::GetBootEntryName(0), u"Disk  ");
}

// Two disks that swapped ports: an option made for a disk on the other port names what it would
// boot, which is nothing, rather than the size of the disk that came in its place. A path that
// begins at the partition finds it on whichever disk it is.
TEST_F(OptionLists, ADiskOptionIsNamedByItsPartitionNotByThePort) {
  const struct {
    uint32_t port;
    uint8_t signature;
    uint64_t last_block;
  } kDisks[] = {{0, 0xB, 0x3FFFF}, {1, 0xA, 0x1FFFF}};  // 128MB and 64MB
  for (const auto& d : kDisks) {
    firmware.AddFileSystem(host::SataPath(d.port)).media.LastBlock = d.last_block;
    firmware.AddFileSystem(AppendDevicePath(host::SataPath(d.port), PartitionNode(1, d.signature)))
        .media.LogicalPartition = true;
  }
  const struct {
    const char16_t* name;
    DevicePath path;
    const char16_t* shown;
  } kOptions[] = {
      {u"Old A", AppendDevicePath(host::SataPath(0), PartitionNode(1, 0xA)),
       u"Old A (Not present) "},
      {u"Old B", AppendDevicePath(host::SataPath(1), PartitionNode(1, 0xB)),
       u"Old B (Not present) "},
      {u"New A", AppendDevicePath(host::SataPath(1), PartitionNode(1, 0xA)), u"New A (64MB) "},
      {u"New B", AppendDevicePath(host::SataPath(0), PartitionNode(1, 0xB)), u"New B (128MB) "},
      {u"Short A", PartitionNode(1, 0xA), u"Short A"},
      {u"Gone", AppendDevicePath(host::SataPath(2), PartitionNode(1, 0xC)), u"Gone (Not present) "},
  };
  for (uint16_t i = 0; i < std::size(kOptions); ++i) {
    PlantGlobal(platform::WideSPrint(u"Boot%04X", i + 1),
                EncodeLoadOption(kActiveOption, kOptions[i].name, kOptions[i].path.bytes()));
  }
  boot::EnumerateLoadOptions();
  for (uint16_t i = 0; i < std::size(kOptions); ++i) {
    EXPECT_EQ(boot::GetBootEntryName(i), kOptions[i].shown) << i;
  }
  EXPECT_EQ(boot::GetBlockDeviceSizeText(kOptions[4].path), u" (64MB) ");
}

TEST_F(OptionLists, EntriesCountByTheListOrByTheEditedOrder) {
  using enum boot::EntryOrder;
  for (const uint16_t number : {1, 2, 3}) PlantOption(number);
  PlantOption(4, kHiddenOption);
  EnterSetup();
  Edit(EngineVariable::BootOrder, {3, kOrderMarker, kOrderMarker, 4});

  const std::optional<std::u16string> kCached[] = {u"Option 3", u"Option 1", u"Option 2", {}, {}};
  for (size_t i = 0; i < std::size(kCached); ++i) {
    EXPECT_EQ(boot::GetBootEntryName(i, Cached), kCached[i]) << i;
    EXPECT_EQ(boot::IsBootEntryDisabled(i, Cached, boot::DisabledBy::Order), i == 1 || i == 2) << i;
    EXPECT_FALSE(boot::IsBootEntryDisabled(i));
  }

  ASSERT_EQ(boot::BuildBootNowList(), EFI_SUCCESS);
  ASSERT_EQ(boot::BootNowList().size(), 4);
  EXPECT_EQ(boot::BootNowList()[2].name, u"Option 3");
  EXPECT_EQ(boot::BootNowList()[3].name, std::nullopt);
  EXPECT_EQ(Edited(EngineVariable::BootEntryCount), OptionOrder{4});
}

TEST_F(OptionLists, OnlyHotKeysMadeForTheStoredOptionCount) {
  PlantOption(1);
  const Bytes option = firmware.variables().Get({u"Boot0001", kGlobalVariableGuid});
  uint32_t crc = 0;
  Boot().CalculateCrc32(option.data(), option.size(), &crc);
  const auto key = [](uint32_t flags, uint32_t option_crc, uint16_t number) {
    return ByteWriter()
        .U32(flags)
        .U32(option_crc)
        .U16(number)
        .U16(0x15)
        .U16(0)
        .U16(0)
        .U16(u'x')
        .Take();
  };
  PlantGlobal(u"Key0000", key(1U << 30, crc + 1, 1));
  PlantGlobal(u"Key0001", key(1U << 30, crc, 2));
  PlantGlobal(u"Key0002", key(3U << 30, crc, 1));
  PlantGlobal(u"Key0003", key(2U << 30 | 1U << 9, crc, 1));

  boot::LoadBootHotKeys();
  boot::EnumerateLoadOptions();
  ASSERT_EQ(boot::BootHotKeys().size(), 1);
  EXPECT_EQ(boot::BootHotKeys()[0].key, (PostKey{0x15, u'x', 0x8000000C}));
  EXPECT_EQ(boot::BootHotKeys()[0].boot_option, 1);
  EXPECT_EQ(StoredAttributes(u"BootOptionSupport"), 1);
}

TEST_F(OptionLists, DevicePathsReadAsOneLine) {
  using enum DeviceNodeKind;
  const auto node = [](DeviceNodeKind kind, const Bytes& data) {
    return host::NodePath(kind, data);
  };
  const std::pair<DevicePath, std::u16string> kCases[] = {
      {AppendDevicePath(host::PciPath(0x1F, 2), PartitionNode(3, 0xAB)),
       u"PCI(1F|2)\\HD(Part3,Sig000000AB)"},
      {node(Sata, Bytes(6)), u"DevicePath(Type 3, SubType 12)"},
      {node(Atapi, {1, 0, 0, 0}), u"ATA(Sec,Ma)\\"},
      {node(Scsi, {0x10, 0, 2, 0}), u"SCSI(10,2)\\"},
      {node(Usb, {}), u"USB(0,0)\\"},
      {platform::BuildFileDevicePath(nullptr, u"\\a.efi"), u"\\a.efi"},
      {platform::BuildFileDevicePath(nullptr, std::u16string(600, u'x')),
       std::u16string(511, u'x')},
  };
  for (const auto& [path, text] : kCases) EXPECT_EQ(boot::DescribeDevicePath(path), text);
}

}  // namespace
}  // namespace tests
