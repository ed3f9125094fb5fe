/*
 * Drives the RAID and tuning wizards through simulated pointer clicks and key presses, and checks
 * the texts shown, the calls that reach the RAID driver and the variables left in storage. For the
 * RAID tests the fixture starts setup, stores RAID mode, restarts into the RAID tab and then puts
 * DriverSpy in front of the driver's callback. The spy notes each call before passing it on, and
 * can alter what the driver answers. Choices live in working copies until a confirmation stores
 * them and the machine resets, so a test must restart before it goes on with the screens.
 */
#include <vector>

#include "base/services.h"
#include "boot/hooks/working_copy.h"
#include "engine/model/hii_packages.h"
#include "engine/state.h"
#include "frontend/tree/shown_page.h"
#include "generated/forms/mainboard.h"
#include "gui/scene/layer.h"
#include "platform/firmware/variables.h"
#include "protocols/raid_config.h"
#include "tests/support/setup_fixture.h"
#include "uefi/device_path.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_string.h"
#include "uefi/ifr.h"
#include "utilities/wizard/wizard_state.h"

namespace {

using utilities::WizardNode;
namespace question = raid_question;

// Holds the WizardRaidRequest that carries the wizard across a reset; the next start of setup
// reads it to decide what to open.
constexpr platform::VariableName kFlag{kWizardRaidFlagName, kWizardRaidFlagGuid};
constexpr uint32_t kSetupAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// One call to the driver's callback. Equality lets whole sequences be compared, and the stream
// operator makes a mismatch readable.
struct Call {
  EFI_BROWSER_ACTION action;
  uint16_t question;
  uint8_t value;
  friend bool operator==(const Call&, const Call&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Call& call) {
    // The question is printed in hex, as the tests write it. The value goes through int, or the
    // byte would come out as a character.
    return out << (call.action == EFI_BROWSER_ACTION_CHANGING ? "changing " : "changed ")
               << std::hex << call.question << std::dec << "=" << int{call.value};
  }
};

// Stands between the wizard and the board's RAID driver, and notes what the wizard asks of it.
struct DriverSpy {
  // Takes the place of a plain function pointer in the protocol, so it is static and finds its
  // state through Instance.
  static EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                    EFI_BROWSER_ACTION action, uint16_t id, uint8_t type,
                                    EFI_IFR_TYPE_VALUE* value,
                                    EFI_BROWSER_ACTION_REQUEST* request) {
    DriverSpy& spy = Instance();
    // Noted before anything else, so a creation that is refused below still appears in the list.
    spy.calls.push_back({action, id, value->u8});
    // Reports success without asking the driver. The wizard can therefore learn that no volume
    // exists only by looking, not from the status.
    if (id == question::kCreateNow && spy.refuse_creation) return EFI_SUCCESS;
    const EFI_STATUS status = spy.original(self, action, id, type, value, request);
    // The driver has just written its own text for this disk, so the replacement has to come after
    // the forwarded call. The default id of 0 matches no question that the tests use.
    if (id == spy.unknown_kind_question)
      spy.SetDriverString(RaidDriverText::DiskPortType, u"eSATA");
    if (id == spy.sata_kind_question) spy.SetDriverString(RaidDriverText::DiskPortType, u"SATA");
    if (id == question::kDescribeVolume && spy.volume_members != 0) {
      // Likewise written after the driver's answer, which would otherwise overwrite it.
      boot::FindWorkingCopy<RstHiiConfig>()->volume_members = spy.volume_members;
    }
    return status;
  }

  static DriverSpy& Instance() {
    static DriverSpy spy;
    return spy;
  }

  // Call it once for each start that is to be watched, after the driver is there. A second call on
  // the same protocol would save Callback as the original, and the spy would then call itself
  // without end.
  void Install() {
    for (EFI_HANDLE handle : HandlesWith<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
      const auto* path = ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle);
      // Type 1 with subtype 4 is a vendor-defined hardware node, whose GUID follows the four-byte
      // header; path + 1 steps over that header. The null and type checks come first, so the GUID
      // is read only from a node that has one.
      if (path == nullptr || path->Type != 1 || path->SubType != 4 ||
          *reinterpret_cast<const Guid*>(path + 1) != kRaidDriverPathGuid) {
        continue;
      }
      access = ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
      original = access->Callback;
      access->Callback = Callback;
    }
    ASSERT_NE(access, nullptr) << "no RAID driver";
  }

  void SetDriverString(RaidDriverText id, const char16_t* text) {
    const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
    const EFI_HII_HANDLE handle = engine::FindHiiHandleByPackageGuid(0).value_or(nullptr);
    // Set in each of these languages, so the wizard reads the replaced text whichever of them
    // setup is running in.
    for (const char* language :
         {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
      strings->SetString(strings, handle, Raw(id), language, text, nullptr);
    }
  }

  // Those that change the volumes or a volume in the making.
  std::vector<Call> CreationCalls() const {
    std::vector<Call> creation;
    for (const Call& call : calls) {
      // The low byte tells the kind of question and the byte above it carries the port. Thus
      // 0x8132, which takes port 1, ends in 0x32 and is kept, while an id ending in 0x19, 0x11 or
      // 0x21 is dropped for any port.
      const bool describes = (call.question & 0xFF) == 0x19 || (call.question & 0xFF) == 0x11 ||
                             (call.question & 0xFF) == 0x21;
      if (!describes) creation.push_back(call);
    }
    return creation;
  }

  // Null until Install finds the driver.
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  decltype(EFI_HII_CONFIG_ACCESS_PROTOCOL::Callback) original = nullptr;
  // In order of arrival, with the describing calls included; CreationCalls filters those out.
  std::vector<Call> calls;
  // Makes kCreateNow do nothing and still return success.
  bool refuse_creation = false;
  // The disk described by this question gets the port type eSATA, which the wizard must treat as
  // unknown.
  uint16_t unknown_kind_question = 0;
  // The disk described by this question passes for a SATA one, whatever it is.
  uint16_t sata_kind_question = 0;
  // Given as the members of volume 0 when it is described.
  uint8_t volume_members = 0;
};

// The value defaults to 0 for questions that are mere actions, such as kCreateVolume and
// kCreateNow.
Call Changing(uint16_t id, uint8_t value = 0) { return {EFI_BROWSER_ACTION_CHANGING, id, value}; }
Call Changed(uint16_t id, uint8_t value) { return {EFI_BROWSER_ACTION_CHANGED, id, value}; }

// Fixture for both wizards. Its helpers find nodes on the page shown at that moment, so nothing
// found before a click is reused after it.
class Wizard : public tests::SetupTest {
 protected:
  // The spy is one static object that outlives a test, so calls and switches of an earlier test
  // would otherwise leak into this one.
  Wizard() { DriverSpy::Instance() = {}; }

  // Gives null both when no page is shown and when the page has no such node.
  static frontend::LayoutNode* Find(frontend::NodeId id) {
    return frontend::ShownPage() != nullptr ? frontend::ShownPage()->FindNodeById(id) : nullptr;
  }

  // Clicks the middle of the node's bounds through the simulated pointer, so a button that is
  // covered or misplaced fails as it would for a user. A node that is not found prints the visible
  // texts instead.
  void Click(frontend::NodeId id) {
    frontend::LayoutNode* node = Find(id);
    ASSERT_NE(node, nullptr) << testing::PrintToString(VisibleTexts());
    const platform::Rect area = node->layer()->GetBounds();
    machine.Click((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  }

  void ClickAll(std::initializer_list<WizardNode> buttons) {
    // Each button is looked up only when its turn comes, since the click before may have changed
    // the panel. A failed assertion ends that one Click and the loop goes on, so the first failure
    // reported is the one to look at.
    for (const WizardNode button : buttons) Click(button);
  }

  // Starts again after the wizard's reset, or with a request of the test's own.
  bool Restart(WizardRaidRequest request = WizardRaidRequest::None) {
    // With None the flag is left alone, so a request that the wizard stored before its reset takes
    // effect.
    if (request != WizardRaidRequest::None) {
      machine.variables().Set(kFlag, platform::kStoredVariable, BytesOf(request));
    }
    return EnterSetup();
  }

  // The RAID tab with the controller in RAID mode, on its port selection.
  bool EnterRaidTab() {
    // This first start is needed for the stored setup variable that is changed next.
    if (!EnterSetup()) return false;
    SetupVariable setup = StoredSetup();
    setup.sata_mode = SataMode::Raid;
    machine.variables().Set(platform::kVariableOf<SetupVariable>, kSetupAttributes, BytesOf(setup));
    if (!Restart(WizardRaidRequest::OpenRaidTab)) return false;
    // The driver is there only when a start finds the controller in RAID mode, so the spy goes in
    // after the restart.
    DriverSpy::Instance().Install();
    return Shows("Please select the port that you want to set to [RAID] mode.");
  }

  // Byte 41: what the driver offers for a new volume.
  static void Offer(uint8_t ports) { boot::FindWorkingCopy<RstHiiConfig>()->offered_ports = ports; }

  // SATA mode, Easy Backup, and Next without a level: to the first confirmation.
  void AskForEasyBackup() {
    ClickAll({WizardNode::SataMode, WizardNode::PortNext, WizardNode::StorageNext,
              WizardNode::EasyBackup, WizardNode::FunctionNext, WizardNode::EasyBackupNext});
  }

  // Reads the stored variable and not the working copy; the variable must exist.
  RstHiiConfig StoredConfig() {
    return machine.variables().GetAs<RstHiiConfig>(platform::kVariableOf<RstHiiConfig>).value();
  }
};

TEST_F(Wizard, EasyBackupMirrorsTheFirstTwoOfferedDisksThatWereShown) {
  ASSERT_TRUE(EnterRaidTab());
  // A bit for each port: 0b10110 offers ports 1, 2 and 4, of which a mirror takes 1 and 2.
  Offer(0b10110);
  AskForEasyBackup();
  const std::string port1 = "KESTO KS-860 500GB S3Z1NB0K412751";
  const std::string port2 = "KESTO KH-2000 2TB WX21D94K7F3C";
  EXPECT_TRUE(Shows(port1));
  EXPECT_TRUE(Shows(port2));
  EXPECT_FALSE(Shows("S3Z1NB0K412736")) << "port 0 is not offered";
  EXPECT_FALSE(Shows("WX21D94K8A07")) << "a mirror takes two disks";
  SavePicture("raid_confirmation");
  Click(WizardNode::ConfirmYes);
  EXPECT_TRUE(Shows("WARINING! All data on these selected disk drivers"));
  // The first Yes leads to a second warning, and until that is answered no call may touch a
  // volume.
  EXPECT_TRUE(DriverSpy::Instance().CreationCalls().empty());
  Click(WizardNode::ConfirmYes);

  // The whole dialogue in order: start a volume, choose level code 2 for the mirror, take ports 1
  // and 2, create. A value is sent as changing and then changed; the two actions are sent as
  // changing alone.
  const std::vector<Call> creation = {
      Changing(question::kCreateVolume),         Changing(question::kNewVolumeLevel, 2),
      Changed(question::kNewVolumeLevel, 2),     Changing(0x8132, RstHiiConfig::kPortTaken),
      Changed(0x8132, RstHiiConfig::kPortTaken), Changing(0x8232, RstHiiConfig::kPortTaken),
      Changed(0x8232, RstHiiConfig::kPortTaken), Changing(question::kCreateNow),
  };
  EXPECT_EQ(DriverSpy::Instance().CreationCalls(), creation);
  // A mirror holds no more than its smaller disk. About 500,000,000,000 bytes divided by
  // 1,073,741,824 give roughly 465.7.
  EXPECT_TRUE(Shows("Volume: Volume1\nRAID Level: RAID1(Mirror)\nSize: 465.7GB"));
  EXPECT_TRUE(Shows(port1));
  EXPECT_TRUE(Shows(port2));
  SavePicture("raid_result");
  Click(WizardNode::ResultOk);
  EXPECT_TRUE(Shows("This setup is completed"));
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilReset());

  // Bit 0 stands for the first volume.
  EXPECT_EQ(StoredConfig().volumes, 0b1);
  EXPECT_EQ(StoredConfig().offered_ports, 0b11001) << "ports 1 and 2 are taken";

  // The spy is not installed for this start, so the driver answers by itself. SataMode is not
  // clicked either, which the check of the members below depends on.
  ASSERT_TRUE(Restart(WizardRaidRequest::OpenRaidTab));
  ClickAll({WizardNode::PortNext, WizardNode::VolumeInfoButton});
  EXPECT_TRUE(Shows("Volume: Volume1\nRAID Level: RAID1(Mirror)\nSize: 465.7GB\nStatus: Normal"));
  EXPECT_TRUE(Shows(port1)) << "members are described whatever the port mode";
  SavePicture("raid_volumes");
  Click(WizardNode::VolumeInfoOk);
  EXPECT_TRUE(Shows("Available storage disk drives:"));
}

TEST_F(Wizard, SuperSpeedStripesEveryOfferedDiskWhateverLevelTheOtherPanelLeft) {
  ASSERT_TRUE(EnterRaidTab());
  Offer(0b11111);
  // The first FunctionNext leads to the Easy Backup levels without a function being chosen. Raid1
  // is picked there and left again by Back, so that a leftover choice could show in the calls of
  // the other panel.
  ClickAll({WizardNode::SataMode, WizardNode::PortNext, WizardNode::StorageNext,
            WizardNode::FunctionNext, WizardNode::Raid1, WizardNode::EasyBackupBack,
            WizardNode::SuperSpeed, WizardNode::FunctionNext, WizardNode::SuperSpeedNext});
  for (const char* serial : {"S3Z1NB0K412736", "S3Z1NB0K412751", "WX21D94K7F3C", "WX21D94K8A07"}) {
    EXPECT_TRUE(Shows(serial)) << serial;
  }
  EXPECT_FALSE(Shows("KN-970")) << "the PCIe disk is offered but of the other kind";
  ClickAll({WizardNode::ConfirmYes, WizardNode::ConfirmYes});

  // No kNewVolumeLevel is expected: the Raid1 picked before must not be sent, and the stripe gets
  // a strip size instead.
  std::vector<Call> creation = {Changing(question::kCreateVolume)};
  // Ports 0, 1, 2 and 4. Port 3 holds the PCIe disk, so 0x8332 is left out although its bit is
  // offered.
  for (const uint16_t port : {0x8032, 0x8132, 0x8232, 0x8432}) {
    creation.push_back(Changing(port, RstHiiConfig::kPortTaken));
    creation.push_back(Changed(port, RstHiiConfig::kPortTaken));
  }
  creation.push_back(Changing(question::kNewVolumeStrip, RstHiiConfig::kRaid0StripKib));
  creation.push_back(Changed(question::kNewVolumeStrip, RstHiiConfig::kRaid0StripKib));
  creation.push_back(Changing(question::kCreateNow));
  EXPECT_EQ(DriverSpy::Instance().CreationCalls(), creation);
  EXPECT_TRUE(Shows("Congratulations!"));
}

TEST_F(Wizard, CancelAtEitherConfirmationCreatesNothing) {
  ASSERT_TRUE(EnterRaidTab());
  Offer(0b10110);
  ClickAll({WizardNode::SataMode, WizardNode::PortNext, WizardNode::StorageNext,
            WizardNode::EasyBackup, WizardNode::FunctionNext});
  EXPECT_FALSE(Find(WizardNode::Raid10)->widget()->IsEnabled()) << "three disks are offered";
  SavePicture("raid_level");
  Click(WizardNode::EasyBackupNext);
  Click(WizardNode::ConfirmCancel);
  // Cancel returns to the panel where the choice was made.
  EXPECT_TRUE(frontend::IsOnShownPage(*Find(WizardNode::EasyBackupNext)));
  Click(WizardNode::EasyBackupNext);
  Click(WizardNode::ConfirmYes);
  // Escape at the second confirmation counts as a cancel too.
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Select the RAID type for your selected storage function"));
  EXPECT_TRUE(DriverSpy::Instance().CreationCalls().empty());
  EXPECT_FALSE(machine.DidReset());
}

// One row of the level table: what is clicked, what the driver offers, and what should follow.
struct LevelCase {
  struct Choice {
    // The Next button differs between the two function panels, so it travels with the level.
    WizardNode function, level, next;
  };
  Choice choice;
  // A bit for each port, like the ports taken below.
  uint8_t offered;
  // When false, the test ends at the greyed button, and the code and ports keep their unused
  // zeros.
  bool enabled;
  // The level code that the volume is asked for, and the ports that it takes.
  uint8_t code = 0;
  uint8_t taken = 0;
};

class RaidLevels : public Wizard, public testing::WithParamInterface<LevelCase> {};

TEST_P(RaidLevels, ALevelIsOfferedForEnoughDisksAndTakesAsManyAsItNeeds) {
  // Bound by position, so the order of the members of LevelCase matters here as well as in the
  // table.
  const auto& [choice, offered, enabled, code, taken] = GetParam();
  ASSERT_TRUE(EnterRaidTab());
  // A fifth SATA disk, so that a level can take fewer than all.
  DriverSpy::Instance().sata_kind_question = question::OfPort(question::kDescribeDisk, 3);
  Offer(offered);
  ClickAll({WizardNode::SataMode, WizardNode::PortNext, WizardNode::StorageNext, choice.function,
            WizardNode::FunctionNext});
  // An assertion and not an expectation, because clicking on through a button in the wrong state
  // would only add misleading failures.
  ASSERT_EQ(Find(choice.level)->widget()->IsEnabled(), enabled);
  if (!enabled) return;
  ClickAll({choice.level, choice.next, WizardNode::ConfirmYes, WizardNode::ConfirmYes});
  std::vector<Call> creation = {Changing(question::kCreateVolume),
                                Changing(question::kNewVolumeLevel, code),
                                Changed(question::kNewVolumeLevel, code)};
  // Ports are expected from the lowest up. With 0b10111 offered, RAID5 takes 0, 1 and 2 and leaves
  // port 4 free.
  for (int port = 0; port < 6; ++port) {
    if ((taken & (1U << port)) == 0) continue;
    const uint16_t id = question::OfPort(question::kTakePort, port);
    creation.push_back(Changing(id, RstHiiConfig::kPortTaken));
    creation.push_back(Changed(id, RstHiiConfig::kPortTaken));
  }
  creation.push_back(Changing(question::kCreateNow));
  EXPECT_EQ(DriverSpy::Instance().CreationCalls(), creation);
}

constexpr LevelCase::Choice kRaid5{WizardNode::SuperSpeed, WizardNode::Raid5,
                                   WizardNode::SuperSpeedNext};
constexpr LevelCase::Choice kRaid10{WizardNode::EasyBackup, WizardNode::Raid10,
                                    WizardNode::EasyBackupNext};
// RAID5 needs three disks and RAID10 four; each has a row just below its need and a row with one
// disk to spare. The spare disk must stay out of the volume.
constexpr LevelCase kLevelCases[] = {
    {kRaid5, 0b00011, false},
    {kRaid5, 0b00111, true, 4, 0b00111},
    {kRaid5, 0b10111, true, 4, 0b00111},
    {kRaid10, 0b00111, false},
    {kRaid10, 0b11111, true, 8, 0b01111},
};
INSTANTIATE_TEST_SUITE_P(Wizard, RaidLevels, testing::ValuesIn(kLevelCases));

TEST_F(Wizard, ADiskOfUnknownKindIsNeitherShownNorTaken) {
  ASSERT_TRUE(EnterRaidTab());
  // Set before the storage panel is reached, as the spy changes a description only while the
  // driver is giving it.
  DriverSpy::Instance().unknown_kind_question = question::OfPort(question::kDescribeDisk, 1);
  AskForEasyBackup();
  EXPECT_FALSE(Shows("S3Z1NB0K412751"));
  EXPECT_TRUE(Shows("WX21D94K7F3C"));
  EXPECT_TRUE(Shows("S3Z1NB0K412736"));
  Click(WizardNode::ConfirmYes);
  Click(WizardNode::ConfirmYes);
  const auto creation = DriverSpy::Instance().CreationCalls();
  // The mirror skips port 1 and takes its two disks from ports 0 and 2. The search is for single
  // calls here, as the full order is checked by other tests.
  EXPECT_NE(std::find(creation.begin(), creation.end(), Changed(0x8032, 2)), creation.end());
  EXPECT_NE(std::find(creation.begin(), creation.end(), Changed(0x8232, 2)), creation.end());
  EXPECT_EQ(std::find(creation.begin(), creation.end(), Changed(0x8132, 2)), creation.end());
}

TEST_F(Wizard, AVolumeThatWasNotMadeIsReportedAndNothingResets) {
  ASSERT_TRUE(EnterRaidTab());
  DriverSpy::Instance().refuse_creation = true;
  AskForEasyBackup();
  Click(WizardNode::ConfirmYes);
  Click(WizardNode::ConfirmYes);
  EXPECT_TRUE(Shows("The RAID volume could not be created. No disk was changed."));
  EXPECT_FALSE(Shows("Congratulations!"));
  // Closing the message leads back to the disk list instead of to a reset.
  machine.Press(host::kEnter);
  EXPECT_TRUE(Shows("Available storage disk drives:"));
  EXPECT_FALSE(machine.DidReset());
}

TEST_F(Wizard, TheStoragePageOpensTheRaidTabWhichSwitchesTheControllerToRaid) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced"));
  ASSERT_TRUE(Activate("SATA Configuration"));
  ASSERT_TRUE(Activate("RAID Setup Wizard"));
  ASSERT_TRUE(machine.RunUntilReset());

  // No request is passed in this test: the flag that the wizard stored before each reset must
  // bring the next start to the right panel.
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(Shows("From AHCI to RAID")) << "no RAID driver in AHCI mode";
  SavePicture("raid_introduction");
  Click(WizardNode::EnableRaid);
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(machine.variables().GetAs<uint8_t>(kFlag), 1);

  ASSERT_TRUE(Restart());
  // Raid is expected in storage by the time this start shows the port selection, without the test
  // having written it.
  EXPECT_EQ(StoredSetup().sata_mode, SataMode::Raid);
  EXPECT_TRUE(Shows("Please select the port that you want to set to [RAID] mode."));
  ClickAll({WizardNode::SataMode, WizardNode::PortNext});
  EXPECT_TRUE(Shows("Available storage disk drives:"));
  EXPECT_TRUE(Shows("KESTO KH-2000 2TB WX21D94K8A07\n1863.0GB, SATA"));
  EXPECT_FALSE(Shows("KN-970")) << "the PCIe disk is not listed in SATA mode";
  SavePicture("raid_storage");

  // In an ordinary run F11 opens the tuning wizard; after a RAID request it must lead back to the
  // RAID tab.
  machine.Press(SCAN_ESC);
  machine.Press(SCAN_F11);
  EXPECT_TRUE(Shows("Please select the port that you want to set to [RAID] mode."))
      << "this run of setup is for the RAID tab";
}

TEST_F(Wizard, TheVolumePageListsEveryMemberOfAWideVolume) {
  ASSERT_TRUE(EnterRaidTab());
  // No volume is made. The bit in the working copy makes the wizard ask about volume 0, and the
  // spy then names five members, the PCIe disk among them.
  boot::FindWorkingCopy<RstHiiConfig>()->volumes = 0b1;
  DriverSpy::Instance().volume_members = 0b11111;
  ClickAll({WizardNode::PortNext, WizardNode::VolumeInfoButton});
  for (const char* serial :
       {"S3Z1NB0K412736", "S3Z1NB0K412751", "WX21D94K7F3C", "KN-970", "WX21D94K8A07"}) {
    EXPECT_TRUE(Shows(serial)) << serial;
  }
  SavePicture("raid_volumes_wide");
}

TEST_F(Wizard, RequestsBeyondTheVolumesOrOfNoKindSendNothing) {
  ASSERT_TRUE(EnterRaidTab());
  using utilities::RaidRequestKind;
  // The indexes lie past the end, as with disk 6 when ports run from 0 to 5. The last two kinds
  // are numbers that must be turned down whatever the index.
  const std::pair<RaidRequestKind, uint8_t> requests[] = {
      {RaidRequestKind::VolumeText, 4},
      {RaidRequestKind::VolumeName, 5},
      {RaidRequestKind::MemberBitmap, 4},
      {RaidRequestKind::DiskText, 6},
      {RaidRequestKind{3}, 0},
      {RaidRequestKind{7}, 1},
  };
  for (const auto& [kind, index] : requests) {
    // Filled beforehand, so the checks show that a refused request clears the reply rather than
    // leaving old values in it.
    utilities::RaidReply reply{.value = 9, .text = u"old"};
    EXPECT_TRUE(utilities::RaidHiiConfigRequest(kind, {}, index, &reply));
    EXPECT_EQ(reply.value, 0);
    EXPECT_FALSE(reply.text);
  }
  // Opening the RAID tab has sent nothing through the spy yet, so a single entry here would come
  // from the requests above.
  EXPECT_TRUE(DriverSpy::Instance().calls.empty());
  // A flag left set would make setup believe that a driver callback is still running.
  EXPECT_FALSE(engine::State().in_config_callback);
}

TEST_F(Wizard, TheRaidDriverAlsoMakesVolumesThroughItsOwnForm) {
  ASSERT_TRUE(EnterRaidTab());
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(GoToTab("Advanced"));
  ASSERT_TRUE(Activate("Intel Rapid Storage Technology"));
  EXPECT_TRUE(Shows("Port 3: KESTO KN-970 1TB (931.5GB)"));
  ASSERT_TRUE(Activate("Create RAID Volume"));
  ASSERT_TRUE(Choose("RAID Level", "RAID1 (Mirror)"));
  ASSERT_TRUE(Choose("Port 0", "Yes"));
  ASSERT_TRUE(Choose("Port 3", "Yes"));
  ASSERT_TRUE(Activate("Create Volume"));
  EXPECT_EQ(boot::FindWorkingCopy<RstHiiConfig>()->volumes, 0) << "a SATA and a PCIe disk";
  // The level and port 0 keep their choices after the refusal, so exchanging port 3 for port 4 is
  // enough.
  ASSERT_TRUE(Choose("Port 3", "No"));
  ASSERT_TRUE(Choose("Port 4", "Yes"));
  ASSERT_TRUE(Activate("Create Volume"));
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Volume1, RAID1(Mirror), 465.7GB"));
  // Ports 0 and 4 are taken, which leaves 1, 2 and 3 on offer.
  EXPECT_EQ(StoredConfig().offered_ports, 0b01110);
}

TEST_F(Wizard, TuningStoresTheChoicesOnlyWhenConfirmed) {
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F11);
  EXPECT_TRUE(Shows("Current System Configuration"));
  // Lets the spinner run out; the measured values appear after it.
  machine.RunFor(2000);
  EXPECT_TRUE(Shows("    Freq: "));
  SavePicture("tuning_introduction");
  ClickAll({WizardNode::IntroNext, WizardNode::Gaming, WizardNode::ScenarioNext,
            WizardNode::WaterCooler});
  SavePicture("tuning_cooler");
  Click(WizardNode::CoolerNext);
  EXPECT_TRUE(Shows("14% up"));
  EXPECT_TRUE(Shows("25% up"));
  // Points into the live working copy, so the later checks through it see its current state.
  const SetupVariable* setup = boot::FindWorkingCopy<SetupVariable>();
  EXPECT_EQ(setup->tuning_scenario, 0) << "the estimate leaves the working copy as it was";
  EXPECT_EQ(setup->tuning_cooler, 0);
  SavePicture("tuning_results");

  Click(WizardNode::ResultsFinish);
  EXPECT_TRUE(Shows("Do you want to continue?"));
  // Escape declines the question, closes the results and must leave the working copy unchanged.
  machine.Press(SCAN_ESC);
  EXPECT_FALSE(Shows("Estimation tuning result"));
  EXPECT_EQ(setup->tuning_scenario, 0);

  machine.Press(SCAN_F11);
  EXPECT_TRUE(Shows("    Freq: ")) << "the spinner runs only once";
  // Gaming and WaterCooler are not clicked again: the panels must still hold them from the first
  // pass.
  ClickAll({WizardNode::IntroNext, WizardNode::ScenarioNext, WizardNode::CoolerNext});
  EXPECT_TRUE(Shows("14% up")) << "the choices stay";
  Click(WizardNode::ResultsFinish);
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(StoredSetup().tuning_scenario, Raw(TuningScenario::Gaming));
  EXPECT_EQ(StoredSetup().tuning_cooler, Raw(TuningCooler::Water));
  // Confirming also writes the tuned values into the mainboard's own variable, not just the two
  // choices into the setup one.
  const auto tweaker = machine.variables().GetAs<forms::mainboard::Tweaker>(
      platform::kVariableOf<forms::mainboard::Tweaker>);
  ASSERT_TRUE(tweaker);
  EXPECT_EQ(tweaker->core_ratio, 4100);
  EXPECT_EQ(tweaker->memory_frequency, 2666);
}

// The wizard's panels and pop-ups on a 1024x600 screen: each button lies on it.
class LowScreenWizard : public Wizard {
 protected:
  // Set in the constructor, before a test starts setup, so that the first layout is already made
  // for the low screen.
  LowScreenWizard() { machine.display().SetModes({{1024, 600}}); }

  bool OnScreen(WizardNode node) {
    frontend::LayoutNode* found = Find(node);
    // A node can exist without being on the page that is shown, and its bounds would then prove
    // nothing.
    if (found == nullptr || !frontend::IsOnShownPage(*found)) return false;
    const platform::Rect area = found->layer()->GetBounds();
    // Right and bottom are the edges just past the area, so 1024 and 600 themselves still fit.
    return area.top >= 0 && area.left >= 0 && area.right <= 1024 && area.bottom <= 600;
  }
};

TEST_F(LowScreenWizard, TheTuningPanelsFit) {
  ASSERT_TRUE(EnterSetup());
  machine.Press(SCAN_F11);
  machine.RunFor(2000);
  SavePicture("tuning_introduction_600");
  EXPECT_TRUE(OnScreen(WizardNode::IntroNext));
  ClickAll({WizardNode::IntroNext, WizardNode::ScenarioNext});
  EXPECT_TRUE(OnScreen(WizardNode::NotSureCooler));
  SavePicture("tuning_cooler_600");
  Click(WizardNode::CoolerNext);
  EXPECT_TRUE(OnScreen(WizardNode::ResultsFinish));
  SavePicture("tuning_results_600");
}

TEST_F(LowScreenWizard, TheRaidPanelsAndPopUpsFit) {
  // Asked for before the first start, so that this start is at the low screen.
  machine.variables().Set(kFlag, platform::kStoredVariable, BytesOf(WizardRaidRequest::EnableRaid));
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(Shows("Please select the port that you want to set to [RAID] mode."));
  // Installed by hand, since this test does not go through EnterRaidTab.
  DriverSpy::Instance().Install();
  SavePicture("raid_ports_600");
  // One volume with five members makes the volume page as tall as it gets in these tests.
  boot::FindWorkingCopy<RstHiiConfig>()->volumes = 0b1;
  DriverSpy::Instance().volume_members = 0b11111;
  ClickAll({WizardNode::SataMode, WizardNode::PortNext});
  SavePicture("raid_storage_600");
  EXPECT_TRUE(OnScreen(WizardNode::VolumeInfoButton));
  Click(WizardNode::VolumeInfoButton);
  SavePicture("raid_volumes_600");
  EXPECT_TRUE(OnScreen(WizardNode::VolumeInfoOk));
  Click(WizardNode::VolumeInfoOk);
  ClickAll({WizardNode::StorageNext, WizardNode::SuperSpeed, WizardNode::FunctionNext});
  SavePicture("raid_level_600");
  EXPECT_TRUE(OnScreen(WizardNode::Raid5));
  // No level is clicked; the panel's preset one leads to the confirmation.
  Click(WizardNode::SuperSpeedNext);
  SavePicture("raid_confirmation_600");
  EXPECT_TRUE(OnScreen(WizardNode::ConfirmCancel));
}

}  // namespace
