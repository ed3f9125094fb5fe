/*
 * Runs the RAID tab: the shown panel and the user's choices live in the session's WizardState, and
 * button presses become panel changes or driver requests. OnRaidWizardButton either stores a
 * choice and refreshes the page, or calls ShowRaidPanel, which rereads the disks where the panel
 * needs them and then moves the focus. Creating a volume leads from a proposal through two
 * confirmations to one request, and the volume bitmaps read around it tell whether it worked. A
 * created volume, like the switch to RAID mode, ends in a required reset and the exit flag.
 */
#include "utilities/wizard/raid_wizard.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "engine/variables/kept_settings.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/modal.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "protocols/setup_variable.h"
#include "utilities/wizard/raid_pages.h"
#include "utilities/wizard/tuning_wizard.h"

namespace utilities {
namespace {

using namespace frontend;

constexpr platform::VariableName kWizardRaidFlag{kWizardRaidFlagName, kWizardRaidFlagGuid};

// The port mode and the volume page flag are taken from the session at the moment of the call. An
// exchange that writes nothing leaves bitmap 0 and no text, which callers read as no disks or no
// volumes.
RaidReply Request(RaidRequestKind kind, uint8_t index = 0, uint8_t confirmed_ports = 0) {
  RaidReply reply;
  RaidHiiConfigRequest(kind, RequestContext(confirmed_ports), index, &reply);
  return reply;
}

bool Has(uint8_t bitmap, int bit) { return (bitmap & (1U << bit)) != 0; }

void FillRaidDiskList() {
  WizardState& wizard = Wizard();
  const uint8_t ports = Request(RaidRequestKind::PortBitmap).value;
  wizard.volumes = Request(RaidRequestKind::VolumeBitmap).value;
  for (int port = 0; port < kRaidPorts; ++port) {
    // A port without a disk is set back to no text, so a disk listed earlier doesn't linger.
    wizard.disk_texts[port] =
        Has(ports, port) ? Request(RaidRequestKind::DiskText, port).text : std::nullopt;
  }
  wizard.usable_disks = CountUsableDisks(wizard.port_mode);
}

WizardNode FocusOf(RaidPanel panel) {
  switch (panel) {
    case RaidPanel::Introduction:
      return WizardNode::EnableRaid;
    case RaidPanel::PortSelection:
      return Wizard().port_mode == RaidPortMode::Sata ? WizardNode::SataMode : WizardNode::PcieMode;
    case RaidPanel::StorageConfiguration:
      // Next is enabled from two usable disks on, so with 0 or 1 the focus goes to Back.
      return Wizard().usable_disks >= 2 ? WizardNode::StorageNext : WizardNode::StorageBack;
    case RaidPanel::StorageFunction:
      return Wizard().function == RaidFunction::SuperSpeed ? WizardNode::SuperSpeed
                                                           : WizardNode::EasyBackup;
    case RaidPanel::EasyBackupLevel:
      return WizardNode::Raid1;
    case RaidPanel::SuperSpeedLevel:
      break;
  }
  return WizardNode::Raid0;
}

// The disks that the volume will be made of, as the confirmation shows them. Only a disk that the
// driver described is taken.
struct Proposal {
  uint8_t ports = 0;
  std::vector<std::u16string> texts;
};

Proposal ProposeVolume(RaidLevel level) {
  Proposal proposal;
  const uint8_t candidates = ProposeDisks(level, Wizard().port_mode);
  for (int port = 0; port < kRaidPorts; ++port) {
    if (!Has(candidates, port)) continue;
    auto text = Request(RaidRequestKind::DiskText, port).text;
    if (!text) continue;
    // Bit and text are added together, so the ports sent later are exactly those whose disks the
    // user reads. Candidates 0b0111 without a text for port 1 give ports 0b0101 and two texts.
    proposal.ports |= 1U << port;
    proposal.texts.push_back(std::move(*text));
  }
  return proposal;
}

bool ConfirmRaidDrives(StringId warning, const Proposal& proposal) {
  bool confirmed = false;
  const Ref<LayoutNode> page = BuildRaidConfirmPage(warning, proposal.texts, [&](bool yes) {
    // This writes to a local by reference, so it relies on RunPopup returning only once the page
    // is closed. A page closed without an answer counts as a no.
    confirmed = yes;
    ClosePage();
  });
  RunPopup(*page);
  return confirmed;
}

// The volume that the creation added: the lowest of the volume bits that it set.
std::optional<int> AddedVolume(uint8_t before, uint8_t after) {
  // Bits that were already set, and bits from kRaidVolumes up, drop out. Before 0b01 and after
  // 0b11 leave 0b10, which is volume 1.
  const uint8_t added = after & ~before & ((1U << kRaidVolumes) - 1);
  if (added == 0) return std::nullopt;
  return std::countr_zero(added);
}

void ShowCreatedVolume(int volume) {
  const uint8_t members = Request(RaidRequestKind::MemberBitmap, volume).value;
  std::vector<std::u16string> disks;
  for (int port = 0; port < kRaidPorts; ++port) {
    if (!Has(members, port)) continue;
    if (auto text = Request(RaidRequestKind::MemberText, port).text) disks.push_back(*text);
  }
  const auto text = Request(RaidRequestKind::VolumeText, volume).text;
  const Ref<LayoutNode> page = BuildRaidResultPage(text.value_or(u""), disks, ClosePage);
  RunPopup(*page);
  ShowMessageBoxByIds(StringId::RaidTitle, StringId::RaidResetNotice);
  engine::State().reset_required = true;
  gui::GetGuiApplication().SetExitFlag();
}

void CreateVolume(WizardNode pressed) {
  const RaidLevel level = LevelToCreate();
  const Proposal proposal = ProposeVolume(level);
  // Both pages show the same proposal, which is also what is sent, so the disks aren't chosen anew
  // between question and creation. A no to either puts the focus back on the pressed button.
  if (!ConfirmRaidDrives(StringId::RaidFirstWarning, proposal) ||
      !ConfirmRaidDrives(StringId::RaidSecondWarning, proposal)) {
    return FocusWizardNode(pressed);
  }
  const uint8_t before = Request(RaidRequestKind::VolumeBitmap).value;
  // The reply isn't looked at. Success shows only in the bitmaps, so one read must stay before
  // this request and one after it.
  Request(CreationRequest(level), 0, proposal.ports);
  const uint8_t after = Request(RaidRequestKind::VolumeBitmap).value;
  if (const auto volume = AddedVolume(before, after)) return ShowCreatedVolume(*volume);
  ShowMessageBoxByIds(StringId::RaidTitle, StringId::RaidNotCreated);
  ShowRaidPanel(RaidPanel::StorageConfiguration);
}

// The volume page's view, while it is open.
struct VolumePage {
  RaidVolumeView view;
  Ref<LayoutNode> page;
};

void ShowRaidVolumeDetails(VolumePage& open, int volume) {
  RaidVolumeView& view = open.view;
  view.chosen = volume;
  view.members.clear();
  const uint8_t members = Request(RaidRequestKind::MemberBitmap, volume).value;
  for (int port = 0; port < kRaidPorts; ++port) {
    if (!Has(members, port)) continue;
    if (auto text = Request(RaidRequestKind::MemberText, port).text) view.members.push_back(*text);
  }
  view.details = Request(RaidRequestKind::VolumeDetails, volume).text.value_or(u"");
  RefreshNow(open.page.get());
}

}  // namespace

// Each level panel creates one of its own two levels: one left from the other panel gives way to
// the panel's first.
RaidLevel LevelToCreate() {
  // wizard.level itself stays unchanged. With Raid5 pressed under SuperSpeed, EasyBackup gives
  // Raid1, and going back to SuperSpeed without pressing another level gives Raid5 again.
  const WizardState& wizard = Wizard();
  if (wizard.function == RaidFunction::EasyBackup) {
    return wizard.level == RaidLevel::Raid10 ? RaidLevel::Raid10 : RaidLevel::Raid1;
  }
  return wizard.level == RaidLevel::Raid5 ? RaidLevel::Raid5 : RaidLevel::Raid0;
}

void OpenRaidTab() {
  ShowRaidPanel(IsRaidDriverPresent() ? RaidPanel::PortSelection : RaidPanel::Introduction);
}

void ShowRaidPanel(RaidPanel panel) {
  WizardState& wizard = Wizard();
  // The order matters: FocusOf reads usable_disks, and FocusWizardNode refreshes the page from the
  // state, so panel and counts must be set before the last line.
  wizard.raid_panel = panel;
  if (panel == RaidPanel::StorageConfiguration) FillRaidDiskList();
  if (panel == RaidPanel::EasyBackupLevel || panel == RaidPanel::SuperSpeedLevel) {
    wizard.usable_disks = CountUsableDisks(wizard.port_mode);
  }
  FocusWizardNode(FocusOf(panel));
}

void OnRaidWizardButton(WizardNode button) {
  WizardState& wizard = Wizard();
  using enum WizardNode;
  switch (button) {
    case PcieMode:
    case SataMode:
      wizard.port_mode = button == SataMode ? RaidPortMode::Sata : RaidPortMode::Pcie;
      return RefreshWizard();
    case PortNext:
    case FunctionBack:
      return ShowRaidPanel(RaidPanel::StorageConfiguration);
    case StorageBack:
      return ShowRaidPanel(RaidPanel::PortSelection);
    case StorageNext:
    case EasyBackupBack:
    case SuperSpeedBack:
      return ShowRaidPanel(RaidPanel::StorageFunction);
    case EasyBackup:
    case SuperSpeed:
      wizard.function = button == SuperSpeed ? RaidFunction::SuperSpeed : RaidFunction::EasyBackup;
      return RefreshWizard();
    case FunctionNext:
      return ShowRaidPanel(wizard.function == RaidFunction::SuperSpeed
                               ? RaidPanel::SuperSpeedLevel
                               : RaidPanel::EasyBackupLevel);
    case Raid0:
    case Raid1:
    case Raid5:
    case Raid10: {
      constexpr WizardNode kButtons[] = {Raid0, Raid1, Raid5, Raid10};
      // The index in kButtons becomes the level, so the array must keep the order of RaidLevel:
      // Raid5 is found at index 2, the value of RaidLevel::Raid5.
      wizard.level = static_cast<RaidLevel>(
          std::find(std::begin(kButtons), std::end(kButtons), button) - std::begin(kButtons));
      return RefreshWizard();
    }
    case EasyBackupNext:
    case SuperSpeedNext:
      return CreateVolume(button);
    default:
      return;
  }
}

namespace {

// The board switches the controller at the next start, before the guard of the settings looks.
void KeepRaidModeForBoard() {
  uint32_t attributes = 0;
  auto setup =
      platform::ReadVariableAs<SetupVariable>(platform::kVariableOf<SetupVariable>, &attributes);
  if (!setup) return;
  setup->sata_mode = SataMode::Raid;
  engine::KeepSettingCopy(platform::kVariableOf<SetupVariable>, attributes, BytesOf(*setup));
}

}  // namespace

void ConfirmRaidSetupReset() {
  if (ShowMessageBoxByIds(StringId::RaidTitle, StringId::EnableRaidConfirm, BoxType::YesNo) !=
      kChoiceOk) {
    return;
  }
  // Anything but a whole save stops here, before the flag is written or a reset asked for.
  // KeepRaidModeForBoard has to run after the save, because it starts from the stored variable.
  if (SaveForExit() != boot::SaveOutcome::Whole) return;
  platform::WriteVariableAs(kWizardRaidFlag, platform::kStoredVariable,
                            WizardRaidRequest::EnableRaid);
  KeepRaidModeForBoard();
  engine::State().reset_required = true;
  gui::GetGuiApplication().SetExitFlag();
}

void OnRaidVolumeInfoButton() {
  WizardState& wizard = Wizard();
  // While this is set, requests describe member disks whatever port kind was chosen.
  const ScopedValue open_flag(wizard.volume_page_open, true);
  VolumePage& open = InSession<VolumePage>();
  open = {};
  const uint8_t volumes = Request(RaidRequestKind::VolumeBitmap).value;
  for (int volume = 0; volume < kRaidPorts; ++volume) {
    if (!Has(volumes, volume)) continue;
    auto name = Request(RaidRequestKind::VolumeName, volume).text;
    // A missing or empty name is replaced by a label counted from 1, so volume 0 shows as 1. The
    // pair keeps the driver's own number for the detail requests.
    open.view.volumes.emplace_back(
        volume, name && !name->empty()
                    ? *name
                    : platform::WideSPrint(engine::GetEngineString(StringId::VolumeButtonFormat),
                                           volume + 1));
  }
  open.page = BuildRaidVolumeInfoPage(
      open.view, [&open](int volume) { ShowRaidVolumeDetails(open, volume); }, ClosePage);
  // The page must be built before this call, which refreshes it. With no volumes, volume 0 is
  // asked for.
  ShowRaidVolumeDetails(open, open.view.volumes.empty() ? 0 : open.view.volumes.front().first);
  RunPopup(*open.page);
  open.page = nullptr;
  FocusWizardNode(WizardNode::VolumeInfoButton);
}

}  // namespace utilities
