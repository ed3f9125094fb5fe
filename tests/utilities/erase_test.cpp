/*
 * Tests secure erase against fake SATA disks and a fake NVMe controller, from the setup page down
 * to the commands sent. FakeDisk and FakeNvme answer identify requests with fixed data, log what
 * they receive and fail on demand. SecureErase chains three disks on one bus, which the search
 * finds once PlugIn has installed it. Tests that call the search directly load the drivers first;
 * the page tests enter setup instead.
 */
#include <map>

#include "frontend/session/resume_requests.h"
#include "protocols/nvme_controller.h"
#include "protocols/storage_bus.h"
#include "tests/support/setup_fixture.h"
#include "uefi/ata_commands.h"
#include "uefi/nvm_express_pass_thru.h"
#include "uefi/pci_io.h"
#include "utilities/erase/erase_drive.h"
#include "utilities/erase/sata_port_label.h"

namespace {

using namespace utilities;

struct FakeDisk : StorageDevice {
  FakeDisk(uint8_t number, uint16_t security_bits) : StorageDevice{}, security(security_bits) {
    path = chipset_path.get();
    port = number;
    state = StorageDeviceState::Configured;
  }

  EFI_STATUS Execute(const StorageCommand& request) {
    commands.push_back(request.command);
    // The command is logged before it can fail, so its number is the log's size, and clearing the
    // log restarts the count. An entry under 0 never matches. A failed command changes nothing on
    // the disk.
    if (failures.contains(commands.size())) return failures[commands.size()];
    const AtaCommand command{request.command};
    if (command == AtaCommand::IdentifyDevice) Identify(static_cast<uint16_t*>(request.buffer));
    if (command == AtaCommand::SecuritySetPassword) security |= ata_security::kEnabled;
    if (command == AtaCommand::SecurityEraseUnit) Boot().Stall(erase_seconds * 1'000'000);
    return EFI_SUCCESS;
  }

  void Identify(uint16_t* words) const {
    // ATA strings carry the first character of each pair in the high byte, so port 2 reads SSD2.
    words[27] = 'S' << 8 | 'S';
    words[28] = 'D' << 8 | ('0' + port);
    // The upper half of the sector count: 0x0800 << 16 is 134,217,728 sectors of 512 bytes, shown
    // as 68.7GB.
    words[61] = 0x0800;
    words[ata_word::kSecurity] = security;
    words[ata_word::kRotationRate] = rotation_rate;
    // The top bit marks the long form of the estimate, in units of two minutes, so 1 means 120
    // seconds.
    words[ata_word::kEraseTime] = 0x8001;
  }

  platform::DevicePath chipset_path = host::PciPath(1, 3);
  uint16_t security;
  uint16_t rotation_rate = kAtaSolidState;
  size_t erase_seconds = 0;
  Bytes commands;
  std::map<size_t, EFI_STATUS> failures;  // By the command's number, from 1.
};

// The cast holds because each device chained into the bus is a FakeDisk. Both callbacks end in one
// log, which keeps the order across data and non-data commands.
EFI_STATUS EFIAPI ExecuteData(StorageDevice* device, StorageCommand* command, bool) {
  return static_cast<FakeDisk*>(device)->Execute(*command);
}

EFI_STATUS EFIAPI ExecuteNonData(StorageDevice* device, StorageCommand* command) {
  return static_cast<FakeDisk*>(device)->Execute(*command);
}

// Namespace 1 is inactive unless asked; namespace 2 has blocks of 4096 bytes.
struct FakeNvme : EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  FakeNvme() : EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL{nullptr, Run, Next, nullptr, nullptr} {
    pci.Pci.Read = ReadConfig;
  }

  static EFI_STATUS EFIAPI ReadConfig(EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t,
                                      size_t, void*) {
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Next(Self*, uint32_t* id) {
    *id = *id == kNoNamespace ? 1 : *id + 1;
    return *id <= 2 ? EFI_SUCCESS : EFI_NOT_FOUND;
  }

  static EFI_STATUS EFIAPI Run(Self* self, uint32_t id,
                               EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT) {
    auto& drive = *static_cast<FakeNvme*>(self);
    auto* data = static_cast<uint8_t*>(packet->TransferBuffer);
    if (drive.broken) return EFI_DEVICE_ERROR;
    // Opcode 0x80 is Format NVM; its Cdw10 carries the format and the kind of erase, and is logged
    // with the namespace.
    if (packet->NvmeCmd->Cdw0 == 0x80) {
      drive.formats.emplace_back(id, packet->NvmeCmd->Cdw10);
    } else if (packet->NvmeCmd->Cdw10 == 1) {
      if (id != 0) return EFI_DEVICE_ERROR;
      // Offsets in the Identify Controller data: model at 24, optional admin commands at 256,
      // format attributes at 524. The model is padded with blanks, which the search trims.
      std::memcpy(data + 24, "Fast One   ", 11);
      data[256] = drive.optional_commands;
      data[524] = drive.format_attributes;
    } else if (id == 2 || (id == 1 && drive.both_in_use)) {
      // An inactive namespace leaves the buffer as it came. An active one reports 122,096,646
      // blocks, which at 4096 bytes each make 500.1GB.
      const uint64_t blocks = 976'773'168 / 8;
      std::memcpy(data + 8, &blocks, sizeof(blocks));
      data[25] = drive.last_format;
      data[26] = drive.format;
      data[29] = drive.protection;
      // The format table starts at byte 128 with 4 bytes an entry, and byte 2 of an entry is the
      // block size as a power of two: 12 means 4096. No other entry is written, so reading the
      // wrong one gives another drive size.
      data[128 + 4 * drive.large_blocks + 2] = 12;
    }
    return EFI_SUCCESS;
  }

  EFI_PCI_IO_PROTOCOL pci{};
  uint8_t optional_commands = 2;
  uint8_t format_attributes = 0;
  // Of namespace 2: its list of formats, the one in use, and which one has 4096-byte blocks.
  uint8_t last_format = 1;
  uint8_t format = 1;
  uint8_t protection = 0;
  uint8_t large_blocks = 1;
  bool broken = false;
  bool both_in_use = false;
  std::vector<std::pair<uint32_t, uint32_t>> formats;
};

class SecureErase : public tests::SetupTest {
 protected:
  SecureErase() {
    bus.ExecuteDataCommand = ExecuteData;
    bus.ExecuteNonDataCommand = ExecuteNonData;
    bus.devices = &first;
    first.next = &second;
    second.next = &spinning;
    spinning.rotation_rate = 7200;
  }

  void PlugIn() { machine.handles().Install(&bus); }

  bool OpenPage() {
    if (!EnterSetup()) return false;
    PlugIn();
    return GoToTab("Tool") && Activate("SSD Secure Erase");
  }

  std::optional<uint8_t> Request() {
    return machine.variables().GetAs<uint8_t>(frontend::kSecureEraseFlag);
  }

  STORAGE_BUS_PROTOCOL bus{};
  // The first disk cannot erase and the second can; spinning supports it too, but its rotation
  // rate keeps it out of the list.
  FakeDisk first{0, 0};
  FakeDisk second{2, ata_security::kSupported};
  FakeDisk spinning{3, ata_security::kSupported};
};

TEST_F(SecureErase, AFrozenDriveIsErasedAfterARestartThatReturnsToThePage) {
  second.security |= ata_security::kFrozen;
  ASSERT_TRUE(OpenPage());
  SavePicture("erase");
  EXPECT_TRUE(Shows("P5"));
  EXPECT_FALSE(Shows("SSD3"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Your SSD does not support Secure Erase."));
  machine.Press({host::kEnter, SCAN_DOWN, host::kEnter});
  EXPECT_TRUE(Shows("Secure Erase permanently deletes all data and"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Your SSD is frozen"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(Request(), 1);

  second.security = ata_security::kSupported;
  // Ten seconds longer than the disk's own estimate, so that the display reaches 100 before the
  // erase ends.
  second.erase_seconds = 130;
  machine.Reboot();
  PlugIn();
  machine.Run();
  ASSERT_TRUE(WaitForSetup());
  EXPECT_EQ(Request(), 0);
  first.commands = second.commands = spinning.commands = {};
  ASSERT_TRUE(ClickText("Ready"));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("P5  SSD2 (68.7GB)"));
  machine.Press(host::kEnter);
  // 60.2 of the estimated 120 seconds give 50. At 125.2 the display shows 100 while the disk still
  // works, and at 131.2 its 130 seconds are over.
  machine.RunFor(60'200);
  EXPECT_TRUE(Shows("50"));
  SavePicture("erase_progress");
  machine.RunFor(65'000);
  EXPECT_TRUE(Shows("100"));
  machine.RunFor(6'000);
  EXPECT_TRUE(Shows("Secure Erase process is completed successfully."));
  // Identify, set password, identify again, prepare, erase, identify. ATA demands the prepare
  // command directly before the erase.
  EXPECT_EQ(second.commands, (Bytes{0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xEC}));
  EXPECT_TRUE(first.commands.empty() && spinning.commands.empty());
  machine.Press(host::kEnter);
  EXPECT_EQ(machine.reset_type(), EfiResetCold);
}

TEST_F(SecureErase, CancellingAtEitherQuestionSendsNothing) {
  ASSERT_TRUE(OpenPage());
  // Drops what was sent while the page opened, so that the log shows the dialogs alone.
  second.commands.clear();
  machine.Press({SCAN_DOWN, host::kEnter, SCAN_ESC, host::kEnter, host::kEnter});
  EXPECT_TRUE(Shows("cannot be recovered"));
  ASSERT_TRUE(ClickText("Cancel"));
  machine.Press({SCAN_ESC, host::kEnter});
  EXPECT_EQ(FocusedPrompt(), "SSD Secure Erase");
  EXPECT_TRUE(second.commands.empty());

  SetupVariable setup = StoredSetup();
  setup.sata_mode = SataMode::Raid;
  machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                          BytesOf(setup));
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("needs the SATA mode to be AHCI"));
}

TEST_F(SecureErase, NoFailureLeavesTheTemporaryPasswordBehind) {
  struct Case {
    uint16_t security;
    size_t failing_command;
    EFI_STATUS status;
    EraseResult result;
    Bytes commands;
  };
  using enum EraseResult;
  using namespace ata_security;
  // A failing_command of 0 lets all commands pass. Once 0xF1 has been sent, even if it timed out,
  // a failure is followed by 0xF6, which removes the password. A disk whose password is already
  // enabled gets no 0xF1 and goes from identify straight to 0xF3.
  const Case cases[] = {
      {0, 1, EFI_TIMEOUT, IdentifyFailed, {0xEC}},
      {kFrozen, 0, EFI_SUCCESS, Frozen, {0xEC}},
      {0, 2, EFI_TIMEOUT, PasswordRefused, {0xEC, 0xF1, 0xF6}},
      {0, 3, EFI_TIMEOUT, IdentifyFailed, {0xEC, 0xF1, 0xEC, 0xF6}},
      {0, 4, EFI_DEVICE_ERROR, PrepareFailed, {0xEC, 0xF1, 0xEC, 0xF3, 0xF6}},
      {0, 5, EFI_TIMEOUT, EraseFailed, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xF6}},
      {kEnabled, 3, EFI_DEVICE_ERROR, Refused, {0xEC, 0xF3, 0xF4, 0xF6}},
      {kEnabled | kLocked, 0, EFI_SUCCESS, Erased, {0xEC, 0xF3, 0xF4, 0xEC}},
  };
  machine.LoadDrivers();
  PlugIn();
  const EraseDriveList drives = DiscoverEraseDrives();
  ASSERT_EQ(drives.size(), 2U);
  for (const Case& c : cases) {
    // The list is built once and each case resets the disk beneath it, as the case before may have
    // left kEnabled set.
    second.security = kSupported | c.security;
    second.commands.clear();
    second.failures = {{c.failing_command, c.status}};
    EXPECT_EQ(drives[1]->SecureEraseDrive(), c.result);
    EXPECT_EQ(second.commands, c.commands);
  }
}

TEST_F(SecureErase, NvmeNamespacesAreFormattedAsTheirControllerAllows) {
  FakeNvme nvme;
  machine.LoadDrivers();
  EFI_HANDLE handle = machine.handles().Install<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(&nvme);
  machine.handles().Install(&nvme.pci, handle);
  // The controller counts only once kNvmeControllerGuid sits on its handle too.
  EXPECT_TRUE(DiscoverEraseDrives().empty()) << "not the platform's own";
  machine.handles().Install(kNvmeControllerGuid, nullptr, handle);

  const EraseDriveList drives = DiscoverEraseDrives();
  ASSERT_EQ(drives.size(), 1U);
  EXPECT_TRUE(drives[0]->model == u"Fast One" && drives[0]->size == u"500.1GB");
  EXPECT_EQ(drives[0]->SecureEraseDrive(), EraseResult::Erased);
  // Bit 2 announces cryptographic erase. The drive is then formatted twice, first with user data
  // erase (1 << 9), then with cryptographic erase (2 << 9).
  nvme.format_attributes = 4;
  EXPECT_EQ(DiscoverEraseDrives()[0]->SecureEraseDrive(), EraseResult::Erased);
  nvme.optional_commands = 0;
  EXPECT_EQ(DiscoverEraseDrives()[0]->SecureEraseDrive(), EraseResult::Refused);
  EXPECT_EQ(nvme.formats,
            (decltype(nvme.formats){{2, 1 | 1 << 9}, {2, 1 | 1 << 9}, {2, 1 | 2 << 9}}));

  // A controller that cannot identify itself ends the search, before the SATA drives too.
  PlugIn();
  EXPECT_EQ(DiscoverEraseDrives().size(), 3U);
  nvme.broken = true;
  EXPECT_TRUE(DiscoverEraseDrives().empty());
}

TEST_F(SecureErase, NamespacesOfOneControllerAreToldApart) {
  FakeNvme nvme;
  machine.LoadDrivers();
  EFI_HANDLE handle = machine.handles().Install<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(&nvme);
  machine.handles().Install(&nvme.pci, handle);
  machine.handles().Install(kNvmeControllerGuid, nullptr, handle);
  EXPECT_TRUE(DiscoverEraseDrives()[0]->port == u"M2: ") << "one namespace keeps its label";

  nvme.both_in_use = true;
  const EraseDriveList drives = DiscoverEraseDrives();
  ASSERT_EQ(drives.size(), 2U);
  EXPECT_TRUE(drives[0]->port == u"M2 NS1: " && drives[1]->port == u"M2 NS2: ");
  EXPECT_EQ(drives[0]->model, drives[1]->model);
  nvme.formats.clear();
  EXPECT_EQ(drives[0]->SecureEraseDrive(), EraseResult::Erased);
  EXPECT_EQ(nvme.formats.at(0).first, 1U) << "the namespace that was chosen";
}

TEST_F(SecureErase, NvmeNamespacesComeBackInTheFormatTheyHad) {
  FakeNvme nvme;
  machine.LoadDrivers();
  EFI_HANDLE handle = machine.handles().Install<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(&nvme);
  machine.handles().Install(&nvme.pci, handle);
  machine.handles().Install(kNvmeControllerGuid, nullptr, handle);
  // The command repeats the namespace's current settings. 0x11 with protection 0x0A gives 0x200
  // for the erase, 0x100 for protection at the start, 0x40 for type 2, 0x10 for the metadata and
  // index 1: 0x351. In 0x61 bits 5 and 6 are the upper index bits, 3 << 4 | 1 = 49, sent as
  // 0x3201. With last_format 16 they are ignored, and the same byte means index 1.
  const struct {
    uint8_t last_format, format, protection, index;
    uint32_t command;
  } kCases[] = {
      {1, 0x01, 0x00, 1, 0x201},
      // Metadata after each block's data, and protection of type 2 at its start.
      {7, 0x11, 0x0A, 1, 0x351},
      // The upper index bits, which only a long list of formats uses.
      {63, 0x61, 0x00, 49, 0x3201},
      {16, 0x61, 0x00, 1, 0x201},
  };
  for (const auto& c : kCases) {
    nvme.last_format = c.last_format;
    nvme.format = c.format;
    nvme.protection = c.protection;
    nvme.large_blocks = c.index;
    nvme.formats.clear();
    const EraseDriveList drives = DiscoverEraseDrives();
    ASSERT_EQ(drives.size(), 1U);
    EXPECT_EQ(drives[0]->size, u"500.1GB") << c.command;
    EXPECT_EQ(drives[0]->SecureEraseDrive(), EraseResult::Erased);
    EXPECT_EQ(nvme.formats, (decltype(nvme.formats){{2, c.command}}));
  }
}

TEST_F(SecureErase, PortsAreNamedByWhereTheyHang) {
  machine.LoadDrivers();
  // The columns are device, function, port and label. Port numbers differ from the labels: on
  // device 1, function 3, where FakeDisk hangs, port 4 is P3 and port 2 shows as P5 on the page. A
  // place without a name gives an empty label.
  const std::tuple<uint8_t, uint8_t, uint8_t, std::u16string> cases[] = {
      {1, 1, 0, u"M.2_1: "}, {8, 1, 3, u"M.2_1: "}, {8, 1, 1, u""},
      {1, 3, 4, u"P3"},      {1, 3, 8, u""},        {0x1F, 2, 0, u""}};
  for (const auto& [device, function, port, label] : cases) {
    EXPECT_TRUE(*SataPortLabel(host::PciPath(device, function), port) == label) << int{device};
  }
}

}  // namespace
