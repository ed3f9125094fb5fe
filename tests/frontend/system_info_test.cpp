// The board's side of the front end on hardware that the reference board does not have.

#include "frontend/system/system_info.h"

#include <gtest/gtest.h>

#include <deque>

#include "base/resident.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/system/ata_identify.h"
#include "frontend/system/graphics_slot.h"
#include "frontend/system/live_values.h"
#include "frontend/system/markup.h"
#include "frontend/system/processor.h"
#include "platform/firmware/variables.h"
#include "protocols/board_readings.h"
#include "protocols/board_register.h"
#include "protocols/chipset.h"
#include "protocols/setup_access.h"
#include "tests/host_firmware/firmware.h"
#include "uefi/disk_info.h"
#include "uefi/pci_root_bridge_io.h"

namespace {

using namespace frontend;
using Space = host::Hardware::Space;

// The protocols of a made-up board, with the values they report. The callbacks get no pointer to
// this object, so they reach it through Get(), and a test changes an answer by assigning a field.
// It must stay where it is, because its chipset protocol points at its own chipset_record.
struct Board {
  static Board& Get() { return Resident<Board>(); }
  // One reading serves all three sensor functions, whatever code is asked for, so a test sets it
  // just before it reads a text.
  static uint32_t EFIAPI ReadSensor(SensorCode) { return Get().reading; }
  static EFI_STATUS EFIAPI ReadStatus(BOARD_REGISTER_PROTOCOL*, uint16_t, uint8_t* value) {
    *value = Get().memory_controller;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetName(PROCESSOR_NAME_PROTOCOL*, size_t,
                                   const ProcessorNameRecord** record) {
    *record = &Get().name;
    return EFI_SUCCESS;
  }
  // A name other than "Setup" and "Coolix" gets the presets. The caller receives the address of
  // the field itself and not a copy, so what the fan code writes through it can be checked in
  // board.fans afterwards.
  static EFI_STATUS EFIAPI Find(const char16_t* name, const Guid*, void** buffer, size_t* size) {
    const std::u16string_view wanted = name;
    const MutableByteSpan bytes = wanted == u"Setup"    ? MutableBytesOf(Get().setup)
                                  : wanted == u"Coolix" ? MutableBytesOf(Get().fans)
                                                        : MutableBytesOf(Get().presets);
    *buffer = bytes.data();
    *size = bytes.size();
    return EFI_SUCCESS;
  }
  // Answers with the PCI base class of a display controller whatever offset is read, and writes a
  // single byte.
  static EFI_STATUS EFIAPI ReadClass(EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t,
                                     size_t, void* base_class) {
    *static_cast<uint8_t*>(base_class) = 3;
    return EFI_SUCCESS;
  }
  // Only the bus is filled in; the other three outputs keep what the caller had in them.
  static EFI_STATUS EFIAPI GetLocation(EFI_PCI_IO_PROTOCOL*, size_t*, size_t* bus, size_t*,
                                       size_t*) {
    *bus = 6;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ReadSubClass(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH,
                                        uint64_t, size_t, void* sub_class) {
    *static_cast<uint8_t*>(sub_class) = Get().sata_sub_class;
    return EFI_SUCCESS;
  }

  uint32_t reading = 0;
  uint8_t memory_controller = 0;
  uint8_t sata_sub_class = 6;
  ProcessorNameRecord name{};
  SetupVariable setup{};
  CoolixVariable fans{};
  CoolixConfigVariable presets{};
  ChipsetRecord chipset_record{{}, 7, {}, 0x43B21022};

  BOARD_DATA_PROTOCOL data{};
  SENSOR_READING_PROTOCOL sensors{ReadSensor, ReadSensor, ReadSensor};
  BOARD_REGISTER_PROTOCOL registers{nullptr, ReadStatus};
  PROCESSOR_NAME_PROTOCOL processor{GetName};
  CHIPSET_PROTOCOL chipset{{}, &chipset_record};
  SETUP_ACCESS_PROTOCOL access{};
  EFI_PCI_IO_PROTOCOL card{};
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root_bridge{};
};

// A disk that answers through EFI_DISK_INFO_PROTOCOL. The callbacks cast the protocol pointer back
// to the Drive, which works only while info is the first member.
struct Drive {
  // Copies the block at the time of the call, so words that a test changes after AddDrive still
  // count if the change comes before the list is built.
  static EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t*) {
    *static_cast<AtaIdentify*>(data) = reinterpret_cast<Drive*>(self)->identify;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel,
                                    uint32_t* device) {
    *channel = reinterpret_cast<Drive*>(self)->channel;
    *device = 0;
    return EFI_SUCCESS;
  }

  EFI_DISK_INFO_PROTOCOL info{{}, nullptr, Identify, nullptr, WhichIde};
  uint32_t channel = 0;
  AtaIdentify identify{};
};

class OtherBoard : public testing::Test {
 protected:
  OtherBoard() {
    // These structures start out zeroed, so just the functions assigned here can be called.
    // Install follows, and the processor is set last to a supported one, which a test may replace.
    board.access.FindVariableByNameGuid = Board::Find;
    board.card.Pci.Read = Board::ReadClass;
    board.card.GetLocation = Board::GetLocation;
    board.root_bridge.Pci.Read = Board::ReadSubClass;
    Install(&board.data, &board.sensors, &board.registers, &board.processor, &board.chipset,
            &board.access, &board.card, &board.root_bridge);
    SetProcessor(0x800F11);
  }

  // Makes a separate Install call for each pointer. The protocols are not copied here, so what is
  // passed must outlive its use by the firmware.
  void Install(auto*... protocols) { (firmware.handles().Install(protocols), ...); }
  void SetProcessor(uint32_t signature) {
    // The words are EAX, EBX, ECX and EDX of the CPUID leaf. The top four bits of EBX are the
    // package type, 2 here.
    firmware.hardware().cpuid[0x80000001] = {signature, 0x20000000, 0, 0};
  }
  void SetRegister(uint64_t address, uint32_t value, size_t width = 4) {
    firmware.hardware().Set(Space::Memory, address, value, width);
  }
  template <typename Record>
  void Store(const Record& record) {
    firmware.variables().Set(platform::kVariableOf<Record>, platform::kStoredVariable,
                             BytesOf(record));
  }

  // A drive of 1,953,525,168 sectors whose model is "D" and the letter.
  AtaIdentify& AddDrive(uint8_t device, uint8_t function, uint32_t channel, char letter) {
    Drive& drive = drives.emplace_back(Drive{.channel = channel});
    // The model takes 20 words of two characters, the first in the high byte. It is filled with
    // spaces before word 27 gets the name, so the text shown has to be trimmed to "Da" and the
    // like.
    std::fill_n(&drive.identify.words[27], 20, ' ' << 8 | ' ');
    drive.identify.words[27] = 'D' << 8 | letter;
    // Bit 10 of word 83 announces 48-bit addressing, which makes words 100 onwards the sector
    // count, low word first: 0x74706DB0 is 1,953,525,168. At 512 bytes each that is
    // 1,000,204,886,016 bytes, shown as 1000.2GB.
    drive.identify.words[83] = 1 << 10;
    drive.identify.words[100] = 0x6DB0;
    drive.identify.words[101] = 0x7470;
    // The running number keeps the device paths apart when drives share a controller. It is not
    // the channel, which the drive reports through WhichIde.
    const SataNodeData port{static_cast<uint16_t>(drives.size()), 0, 0};
    firmware.handles().Install(
        &drive.info, firmware.handles().AddDevice(AppendDevicePathNode(
                         host::PciPath(device, function), {DeviceNodeKind::Sata, BytesOf(port)})));
    return drive.identify;
  }

  // Behind the bridge 0/3/1, on bus 6, with a link of eight lanes.
  void InsertCard(uint16_t vendor) {
    SetRegister(0xFED81710, 0);
    // Secondary bus 5 and subordinate bus 6, in one little-endian word, so bus 6 lies in the
    // bridge's range.
    SetRegister(kSlotBridge + 0x19, 0x0605, 2);
    // The capability list starts at 0x50. The entry there has ID 1 and points on to 0x60, where
    // the PCI Express capability (ID 0x10) ends the list. Its link status is 0x12 further on, at
    // 0x72, with the speed in the low four bits and the width above them: 0x82 is speed 2 and
    // eight lanes.
    SetRegister(kSlotBridge + 0x34, 0x50, 1);
    SetRegister(kSlotBridge + 0x50, 0x6001, 2);
    SetRegister(kSlotBridge + 0x60, 0x0010, 2);
    SetRegister(kSlotBridge + 0x72, 8 << 4 | 2, 2);
    // Configuration space of bus 6, device 2, function 0: the vendor at offset 0 and the base
    // class at 0x0B.
    SetRegister(0xF8610000, vendor, 2);
    SetRegister(0xF861000B, 3, 1);
  }

  // Configuration space at 0xF8000000 plus device 3 shifted by 15 and function 1 shifted by 12,
  // which is 0x19000.
  static constexpr uint64_t kSlotBridge = 0xF8019000;
  // A deque, since adding a drive must not move the earlier ones: the handles hold pointers to
  // them and AddDrive returns references. It is declared before firmware and so destroyed after
  // it.
  std::deque<Drive> drives;
  host::Firmware firmware;
  Board& board = Board::Get();
};

TEST_F(OtherBoard, ReadingsOutsideTheirRangeAreMarked) {
  const std::u16string mark = kOutOfRangeMarkup;
  // With this limit the processor fan is marked at 600 RPM and not at 601. The limit is the
  // processor fan's own: the chassis fan's 50 RPM stays unmarked.
  board.fans.cpu.low_limit = 5;
  const struct {
    SystemText text;
    uint32_t reading;
    std::u16string expected;
  } cases[] = {
      {SystemText::Ratio, 36000, u"36x"},
      {SystemText::Ratio, 40000, u"40x"},
      {SystemText::Ratio, 36500, u"36.5x"},
      {SystemText::Ratio, 36050, u"36.05x"},
      {SystemText::CoreVoltage, 1630, u"1.630 V"},
      {SystemText::CoreVoltage, 1631, mark + u"1.631 V"},
      {SystemText::Rail3V3, 2969, mark + u"2.969 V"},
      {SystemText::Rail12V, 12005, u"12.005 V"},
      {SystemText::ProcessorTemperature, 849, u"84°C"},
      {SystemText::ProcessorTemperature, 850, mark + u"85°C"},
      {SystemText::BoardTemperature, 600, mark + u"60°C"},
      {SystemText::ProcessorFan, 601, u"601 RPM"},
      {SystemText::ProcessorFan, 600, mark + u"600 RPM"},
      {SystemText::ChassisFan, 50, u"50 RPM"},
      {SystemText::Pump, 0, std::u16string(kLabelMarkup) + u"N/A"},
  };
  for (const auto& test : cases) {
    // The ratio comes from the board data and the other values from the sensors, so both get the
    // number. Ratios and voltages are in thousandths, temperatures in tenths with the fraction cut
    // off (849 gives 84°C), fan speeds in whole turns.
    board.reading = board.data.RatioThousandths = test.reading;
    EXPECT_EQ(GetSystemText(test.text), test.expected);
  }

  board.name = {"A name of thirty-seven characters xyz"};
  EXPECT_EQ(GetSystemText(SystemText::ProcessorName), u"A name of thirty-seven characters xyz");
  // At 43 characters the name is too long for one line. It breaks at the last space that fits,
  // after 32 characters, and the line feed takes the place of that space.
  board.name = {"A name of more than thirty-seven characters"};
  EXPECT_EQ(GetSystemText(SystemText::ProcessorName),
            u"A name of more than thirty-seven\ncharacters");
  EXPECT_EQ(GetDimmText(1), LabelledText(u"DIMM_B1", u"N/A"));
}

TEST_F(OtherBoard, FanTablesFollowTheSettingsTheFeaturesAndTheCalibration) {
  using Temperatures = std::array<uint32_t, 5>;
  Store(FanFeaturesVariable{{1, 0, 1}});
  Store(FanCalibrateFlagVariable{{FanCalibration::Dc, FanCalibration::Dc}});
  Store(FanCalibrateDataVariable{{40, 10}});
  board.fans.cpu.profile = FanProfile::Turbo;
  board.fans.chassis.mode = FanControlMode::Pwm;
  // The three temperatures lie closer together than 5 degrees. The expected table keeps the upper
  // one and moves the others down, to 69 and 64.
  board.fans.chassis.lower_temperature[0] = 70;
  board.fans.chassis.middle_temperature[0] = 72;
  board.fans.chassis.upper_temperature = 74;
  // The fifth duty is left at 0 and is expected as 255. The 7 in the silent preset is added to the
  // second temperature, so 30 becomes 37.
  board.presets.cpu.dc = {{20, 30, 40, 50, 60}, {1, 2, 3, 4}};
  board.presets.silent.dc[1] = 7;
  ASSERT_EQ(CoolixInit(), EFI_SUCCESS);
  ASSERT_EQ(CoolixInit(), EFI_SUCCESS);
  EXPECT_EQ(HandlesWith<COOLIX_FAN_DATA_PROTOCOL>().size(), 2U);

  const FanTable* slots = Locate<COOLIX_FAN_DATA_PROTOCOL>()->slots;
  EXPECT_EQ(slots[0].profile, FanProfile::FullSpeed) << "its control is off";
  EXPECT_EQ(slots[0].variant, FanVariant::Dc);
  EXPECT_EQ(slots[0].silent, (FanCurve{{20, 37, 40, 50, 60}, {1, 2, 3, 4, 255}}));
  // The calibrated 40 percent becomes a duty of 102 out of 255. The chassis fan's calibration does
  // not apply, so its minimum is 51, or 20 percent.
  EXPECT_EQ(slots[0].manual, (FanCurve{{0, 0, 5, 10, 75}, {102, 0, 0, 0, 255}}));
  EXPECT_EQ(slots[1].variant, FanVariant::Pwm) << "the setting overrides the feature";
  EXPECT_EQ(slots[1].minimum_duty, 51U) << "it was calibrated for the other variant";
  EXPECT_EQ(slots[1].manual.temperatures, (Temperatures{0, 64, 69, 74, 75}));
  EXPECT_EQ(slots[2].fan_id, FanId::None);
  EXPECT_EQ(slots[6].manual.temperatures, (Temperatures{20, 20, 25, 30, 75}));

  const FanCurve points{{20, 30, 50, 90, 75}, {51, 10, 128, 20, 255}};
  ApplyFanSetting(FanId::Pump, FanProfile::Silent, points, FanVariant::Dc, true);
  EXPECT_TRUE(SameBytes(BytesOf(board.fans.pump), BytesOf(FanSettings{})));
  ApplyFanSetting(FanId::Pump, FanProfile::Manual, points, FanVariant::Dc, true);
  // Comparing the whole record also catches a stray write. Duties out of 255 are stored as
  // percentages, 128 as 50 and 51 as 20, and the temperature of 90 is replaced by 75.
  EXPECT_EQ(Copy(BytesOf(board.fans.pump)),
            (Bytes{2, 3, 0, 0, 0, 0, 0, 0, 0, 75, 100, 0, 50, 0, 50, 0, 30, 0, 20, 1, 0, 0}));
  // Set to a profile other than the one applied, to show that switching the control off changes
  // the mode and keeps the profile.
  board.fans.chassis.profile = FanProfile::Silent;
  ApplyFanSetting(FanId::Chassis, FanProfile::FullSpeed, points, FanVariant::Pwm, false);
  EXPECT_EQ(board.fans.chassis.mode, FanControlMode::Disabled);
  EXPECT_EQ(board.fans.chassis.profile, FanProfile::Silent);

  ReleaseResidents();
  EXPECT_TRUE(HandlesWith<COOLIX_FAN_DATA_PROTOCOL>().empty()) << "the tables go with the driver";
}

TEST(ProcessorPorts, EachSupportedProcessorHasItsRowOfTheTable) {
  struct Row {
    uint32_t signature;
    std::optional<PciFunction> m2;
    std::optional<PciFunction> bridge;
  };
  const Row rows[] = {{0x660F00, PciFunction{0, 2, 4}, PciFunction{0, 0, 0}},
                      {0x800F11, PciFunction{0, 1, 3}, PciFunction{0, 8, 1}},
                      {0x810F00, PciFunction{0, 1, 2}, PciFunction{0, 8, 2}},
                      {0x820F00, std::nullopt, std::nullopt}};
  // One firmware serves all rows, so the lookups have to read the processor's signature again on
  // each call and must not keep the first answer.
  host::Firmware firmware;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.signature);
    firmware.hardware().cpuid[0x80000001] = {row.signature, 0x20000000, 0, 0};
    const auto m2 = GetCpuM2PortLocation();
    const auto bridge = GetCpuBridgePortLocation();
    ASSERT_EQ(static_cast<bool>(m2), row.m2.has_value());
    ASSERT_EQ(static_cast<bool>(bridge), row.bridge.has_value());
    // The bridge is dereferenced on the strength of m2 alone, so a row must give both ports or
    // neither.
    if (row.m2) {
      EXPECT_EQ(m2->port, *row.m2);
      EXPECT_EQ(bridge->port, *row.bridge);
    }
  }
  firmware.hardware().cpuid[0x80000001] = {0x800F11, 0x10000000, 0, 0};
  EXPECT_FALSE(GetCpuM2PortLocation()) << "another package type";
}

// The chipset sits behind the bridge port (device 8, function 1 here), the processor's own SATA
// controller behind the M.2 port (device 1, function 3).
TEST_F(OtherBoard, DrivesAreListedByTheirConnectors) {
  // Bit 15 of word 0 marks an ATAPI device, whose text carries no capacity.
  AddDrive(8, 1, 0, 'a').words[0] = 0x8000;
  AddDrive(8, 1, 4, 'b');
  AddDrive(8, 1, 3, 'c');  // A connector that the list does not have.
  AddDrive(8, 1, 9, 'd');
  AddDrive(2, 0, 1, 'e');  // On a card.
  AtaIdentify& on_processor = AddDrive(1, 3, 3, 'f');
  // Bit 14 marks word 106 as valid and bit 12 says that logical sectors are longer than 256 words.
  // Word 117 gives their length in words: 2048 words are 4096 bytes, and the same sector count
  // then makes 8001.6GB.
  on_processor.words[106] = 0x5000;
  on_processor.words[117] = 2048;
  AddDrive(1, 3, 1, 'g');
  // Comes after the drives are added and their words changed, as the texts below are read from the
  // list built here.
  BuildStoragePortList();
  EXPECT_EQ(GetStorageText(0), LabelledText(u"SATA6G_1", u"Da ATAPI"));
  EXPECT_EQ(GetStorageText(1), LabelledText(u"SATA6G_2", u"Dg (1000.2GB)"));
  EXPECT_EQ(GetStorageText(2), LabelledText(u"SATA6G_3", u"Db (1000.2GB)"));
  EXPECT_EQ(GetStorageText(3), LabelledText(u"SATA6G_4", u"N/A"));
  EXPECT_EQ(GetStorageText(4), LabelledText(u"M.2_1", u"Df (8001.6GB)"));
}

TEST_F(OtherBoard, TheChipsetsThirdChannelIsTheM2Socket) {
  AddDrive(8, 1, 2, 'a');
  BuildStoragePortList();
  EXPECT_EQ(GetStorageText(4), LabelledText(u"M.2_1", u"Da (1000.2GB)"));
}

TEST(CapacityText, ADriveSmallerThanAGigabyteIsGivenInMegabytes) {
  // Units are decimal, and the digit after the point is cut off, not rounded: 999,999,999 stays
  // 999.9MB. The size of 2^63 bytes would overflow 64 bits if it were multiplied by ten before the
  // division.
  const std::pair<uint64_t, std::u16string_view> sizes[] = {
      {uint64_t{64} << 20, u"67.1MB"},
      {999'999'999, u"999.9MB"},
      {1'000'000'000, u"1.0GB"},
      {500'107'862'016, u"500.1GB"},
      {uint64_t{1} << 63, u"9223372036.8GB"},
      {0, u"0.0MB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(CapacityText(bytes), text) << bytes;
}

TEST_F(OtherBoard, AnUnknownProcessorHasNoDrivesNoCardAndNoRegisterTouched) {
  SetProcessor(0x820F00);
  AddDrive(1, 3, 0, 'a');
  // The card and its bridge are set up in full, so the processor alone can be the reason that no
  // card is found.
  InsertCard(0x1002);
  BuildStoragePortList();
  EXPECT_EQ(GetStorageText(0), LabelledText(u"SATA6G_1", u"N/A"));
  EXPECT_FALSE(GetSlotviewInfo().card);
  EXPECT_FALSE(IsLiveValueQuestion(2022));
  EXPECT_EQ(GetLiveValueText(2022, LiveValueColumn::ChannelA), u"");
  // The log has to be empty: no register may be read before the processor is known to be
  // supported.
  EXPECT_TRUE(firmware.hardware().log.empty());
}

TEST_F(OtherBoard, ACardIsDescribedByItsVendorAndItsBridgesLink) {
  InsertCard(0x10DE);
  ASSERT_TRUE(GetSlotviewInfo().card);
  EXPECT_EQ(GetSlotviewInfo().card->vendor, 0x10DE);
  EXPECT_EQ(GetSlotviewInfo().card->width, 8);
}

TEST_F(OtherBoard, ACapabilityListThatLoopsGivesNoLink) {
  InsertCard(0x1002);
  // The entry at 0x50 now names itself as the next one. The search has to end, and the card is
  // still reported, with a width of 0.
  SetRegister(kSlotBridge + 0x50, 0x5001, 2);
  ASSERT_TRUE(GetSlotviewInfo().card);
  EXPECT_EQ(GetSlotviewInfo().card->width, 0);
}

TEST_F(OtherBoard, ThePresencePinHasTheFirstWord) {
  InsertCard(0x1002);
  // Bit 16 set means an empty slot, even though configuration space still answers as if a card
  // were there.
  SetRegister(0xFED81710, 1 << 16);
  EXPECT_FALSE(GetSlotviewInfo().card);
}

TEST_F(OtherBoard, TimingsComeFromTheChannelsThatHaveModules) {
  using enum LiveValueColumn;
  bool indirect_answers = true;
  bool second_channel = false;
  // Plays the registers that depend on an earlier write. The answers are worked out on each access
  // from what was last stored at the index registers, so changing a flag takes effect at the next
  // read. An address outside the table gives no answer from here.
  firmware.hardware().device = [&](const host::Hardware::Access& access) {
    const auto last = [&](uint64_t at) { return firmware.hardware().Get(Space::Memory, at, 4); };
    const std::map<uint64_t, uint64_t> answers{
        {0xF80C2040, (last(0xF80C110C) & 7) == 0 || second_channel},
        {0xF80C2048, 0},
        {0xF80C2094, 0},
        {0xF80C22A0, 0x0123'0456},
        {0xF80C2098, indirect_answers ? 1U << 31 : 0},
        {0xF80C209C, last(0xF80C2098) == 0x10041 ? 49 : 2},
        {0xF80000BC, last(0xF80000B8) >> 16 == 0x15 ? 0x2210 : 0}};
    const auto answer = answers.find(access.address);
    return answer != answers.end() ? std::optional(answer->second) : std::nullopt;
  };

  board.memory_controller = 1;
  EXPECT_EQ(IsLiveValueQuestion(2074), LiveValueKind::Timing);
  EXPECT_EQ(IsLiveValueQuestion(1954), LiveValueKind::Voltage);
  EXPECT_FALSE(IsLiveValueQuestion(2244));
  EXPECT_EQ(GetLiveValueText(2068, ChannelA), u"    1");
  EXPECT_EQ(GetLiveValueText(2068, ChannelB), u"");
  second_channel = true;
  // Both channels share one register value here, 0x01230456: the low half 0x456 is 1110 and the
  // high half 0x123 is 291. Numbers are right-aligned to five characters.
  EXPECT_EQ(GetLiveValueText(2034, ChannelA), u" 1110");
  EXPECT_EQ(GetLiveValueText(2034, ChannelB), u"  291");
  EXPECT_EQ(GetLiveValueText(2074, ChannelA), u" 53.3");
  EXPECT_EQ(GetLiveValueText(2070, ChannelA), u"    0");
  // Without the ready flag the text is empty; the wait for it has to end by itself.
  indirect_answers = false;
  EXPECT_EQ(GetLiveValueText(2074, ChannelA), u"");

  // Controller 2 gives a value for channel A only and controller 3 for channel B only. Both
  // expected numbers are bytes of the 0x2210 read through the pair at 0xF80000B8 and 0xF80000BC:
  // 0x22 is 34 and 0x10 is 16.
  board.memory_controller = 2;
  EXPECT_EQ(GetLiveValueText(2028, ChannelA), u"   34");
  EXPECT_EQ(GetLiveValueText(2028, ChannelB), u"");
  board.memory_controller = 3;
  EXPECT_EQ(GetLiveValueText(2022, ChannelA), u"");
  EXPECT_EQ(GetLiveValueText(2022, ChannelB), u"   16");
  EXPECT_EQ(GetLiveValueText(1954, Voltage), u"0.000V");
}

}  // namespace
