#include "utilities/flash/flash_page.h"

#include <optional>

#include "base/byte_reader.h"
#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/launcher.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_session.h"
#include "frontend/session/update_capsule.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "platform/firmware/hobs.h"
#include "platform/text/format.h"
#include "protocols/setup_access.h"
#include "protocols/setup_variable.h"
#include "utilities/flash/capsule.h"
#include "utilities/flash/flash_layout.h"
#include "utilities/flash/method_page.h"
#include "utilities/pages/browser_layout.h"
#include "utilities/pages/busy_note.h"
#include "utilities/pages/utility_page.h"

namespace utilities {
namespace {

using namespace frontend;
using engine::GetEngineString;
using platform::WideSPrint;

constexpr NamePatterns kCapsulePatterns{u".cap", u".CAP"};

struct FlashUtility {
  ReturnPoint return_point;
  FlashView view{.browser = {VolumeList(), kCapsulePatterns},
                 .image = std::nullopt,
                 .image_name = {},
                 .progress = std::nullopt};
  Ref<LayoutNode> page;
  Ref<LayoutNode> method_page;
};

std::optional<FlashUtility>& OpenUtility() { return InSession<std::optional<FlashUtility>>(); }
FlashView& View() { return OpenUtility()->view; }
LayoutNode& FlashPage() { return *OpenUtility()->page; }

void ShowView() {
  RefreshPageValues(FlashPage());
  ShowMainPage();
}

void ShowCapsuleInfo(std::optional<FirmwareInfo> image) {
  View().image = std::move(image);
  View().image_name.clear();
  ShowView();
}

void ShowProgressBar(uint32_t done, uint32_t total) {
  View().progress = gui::Share{done, total};
  RefreshNow(&FlashPage());
  DrawNow();
}

// Returns only when the flash has failed, with the reason.
std::u16string WriteAndReset(ByteSpan image) {
  ShowMainPage();
  std::u16string reason = GetEngineString(StringId::UpdatingFailed);
  if (!IsError(FlashCapsule(image, ShowProgressBar, reason))) {
    FinishFlashAndReset([] {
      ShowMessageBoxByIds(StringId::PexoFlash, StringId::FlashSucceeded, BoxType::Ok,
                          EarlyInput::Dropped);
    });
  }
  View().progress.reset();
  ShowView();
  return reason;
}

void RunCapsuleFlashUpdate() {
  if (const std::optional<ByteSpan> capsule = FindUpdateCapsuleInHob()) {
    DrawNow();
    const auto driver = LoadCapsuleFlashDriver(*capsule);
    if (const auto info = driver ? CheckCapsuleForBoard(*capsule) : Error(driver.status())) {
      ShowCapsuleInfo(*info);
      WriteAndReset(*capsule);
    }
  }
  ShowMessageBoxByIds(StringId::PexoFlash, StringId::CapsuleUpdateFailed);
}

// The firmware TPM loses its keys with an update.
bool UpdateClearsTpmKeys() {
  const auto* access = Locate<SETUP_ACCESS_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (access == nullptr || IsError(access->FindVariableByNameGuid(
                               SetupVariable::kName, &SetupVariable::kGuid, &buffer, &size))) {
    return false;
  }
  const auto working = ReadAt<SetupVariable>({static_cast<const uint8_t*>(buffer), size});
  const auto stored = platform::ReadRecordVariable<SetupVariable>();
  return working && working->tpm_missing == 0 && stored && stored->tpm_firmware_selected == 1;
}

// Takes the volumes as they are now; a folder whose volume has gone makes way for the first
// volume's root. Whether anything changed.
bool TakeVolumesAsTheyAre(Recheck recheck) {
  FolderBrowser& browser = View().browser;
  const VolumeChange change = browser.FollowVolumes(recheck);
  if (change == VolumeChange::None) return false;
  if (change == VolumeChange::Lost && !browser.list().volumes.empty()) {
    browser.OpenVolume(browser.list().volumes.front());
  }
  return true;
}

// A volume that failed may be a pulled stick, whose handle the platform keeps for a while: it is
// offered no longer once it does not answer.
void RecheckVolumesAfter(EFI_STATUS status) {
  if (IsError(status)) TakeVolumesAsTheyAre(Recheck::Always);
}

void ShowListing(EFI_STATUS listed) {
  ShowFolderListing(FlashPage(), View().browser);
  if (IsError(listed)) ShowMessageBoxByIds(StringId::PexoFlash, StringId::ReadingFailed);
}

void OnFlashDriveChosen(uint64_t index) {
  FolderBrowser& browser = View().browser;
  if (index >= browser.list().volumes.size()) return;
  const Volume& volume = browser.list().volumes[index];
  std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath, volume.name);
  const EFI_STATUS listed = browser.OpenVolume(volume);
  RecheckVolumesAfter(listed);
  reading.reset();
  ShowListing(listed);
}

// A folder that cannot be opened leaves the page as it was, its row still chosen.
void EnterFolder(const std::u16string& name) {
  std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath,
                                  View().browser.path() + name);
  const EFI_STATUS entered = View().browser.EnterFolder(name);
  const bool volumes_changed = IsError(entered) && TakeVolumesAsTheyAre(Recheck::Always);
  reading.reset();
  if (IsError(entered)) {
    if (volumes_changed) ShowFolderListing(FlashPage(), View().browser);
    ShowMessageBoxByIds(StringId::PexoFlash, StringId::ReadingFailed);
  } else {
    ShowFolderListing(FlashPage(), View().browser);
  }
}

void OnFlashFileChosen(uint64_t index) {
  KeepFocus();
  FolderBrowser& browser = View().browser;
  if (index >= browser.listing().size()) return;
  const DirectoryEntry entry = browser.listing()[index];
  if (entry.is_directory) return EnterFolder(entry.name);
  if (UpdateClearsTpmKeys() && !AskYesNo(StringId::ImportantNotice, StringId::BitLockerNotice)) {
    return;
  }
  if (!AskYesNo(StringId::PexoFlash, StringId::ReadFileQuestion)) return;
  std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath,
                                  browser.path() + entry.name);
  const auto file = browser.ReadFile(entry.name, kMaxCapsuleSize);
  const bool volumes_changed = !file && TakeVolumesAsTheyAre(Recheck::Always);
  reading.reset();
  if (file) {
    OfferCapsule(file->bytes());
  } else {
    if (volumes_changed) ShowFolderListing(FlashPage(), browser);
    ShowMessageBoxByIds(StringId::PexoFlash, StringId::ReadingFailed);
  }
}

// The drive list shows the volumes that are there now; a folder whose volume has gone makes way
// for the first volume's root. A dialog on the page is answered first.
void FollowVolumes() {
  if (ShownPage() != &FlashPage() || View().progress) return;
  if (!View().browser.list().IsOutdated()) return;
  std::optional<BusyNote> looking(std::in_place, StringId::LookingForDrives, u"");
  const bool changed = TakeVolumesAsTheyAre(Recheck::IfChanged);
  looking.reset();
  if (changed) ShowFolderListing(FlashPage(), View().browser);
}

// Answers the request that opened this utility, also one made with other attributes than this
// system's, as an operating system may do: a request that cannot be overwritten would open the
// utility at every start.
void ClearFirmwareUpdateRequest() {
  uint32_t attributes = 0;
  const bool exists = platform::ReadVariableAs<uint8_t>(kEnterPexoUpdate, &attributes).ok() ||
                      platform::VariableExists(kEnterPexoUpdate);
  if (exists && attributes != platform::kStoredVariable) {
    platform::DeleteVariable(kEnterPexoUpdate);
  }
  platform::WriteVariableAs(kEnterPexoUpdate, platform::kStoredVariable, uint8_t{0});
}

void LeavePexoFlashPrompt() {
  KeepFocus();
  if (!AskYesNo(StringId::PexoFlash, StringId::LeaveFlashQuestion)) return;
  if (platform::GetBootMode() == BOOT_IN_RECOVERY_MODE) {
    Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  // In a flash-update boot this utility is all there is of setup.
  if (!OpenUtility()->return_point.Restore()) QuitSetup();
  OpenUtility().reset();
}

}  // namespace

EFI_STATUS RunPexoFlash() {
  ClearFirmwareUpdateRequest();
  if (OpenUtility()) return EFI_ALREADY_STARTED;
  FlashUtility& utility = OpenUtility().emplace(FlashUtility());
  {
    const BusyNote looking(StringId::LookingForDrives, u"");
    utility.view.browser = FolderBrowser(BuildVolumeList().value_or({}), kCapsulePatterns);
    utility.view.browser.Reread();
  }
  utility.page = BuildPexoFlashPage(
      utility.view, {OnFlashDriveChosen, OnFlashFileChosen, LeavePexoFlashPrompt, FollowVolumes});
  SetMainPage(utility.page.get());
  ShowStorageRoute();

  const EFI_BOOT_MODE mode = platform::GetBootMode();
  if (mode == BOOT_ON_FLASH_UPDATE) {
    RunCapsuleFlashUpdate();
  } else if (mode != BOOT_IN_RECOVERY_MODE) {
    utility.method_page = BuildUpdateMethodPage();
    ShowPage(*utility.method_page);
  }
  return EFI_SUCCESS;
}

void ShowStorageRoute() {
  SetMainPageFocus(FlashPage().FindNodeById(BrowserNode::Drives));
  ShowMainPage();
}

void SetInternetOnline(bool online) {
  View().online = online;
  RefreshNow(&FlashPage());
}

void OfferCapsule(ByteSpan image, const std::u16string& lead_line,
                  const std::function<void()>& checked) {
  ShowCapsuleInfo(std::nullopt);
  std::optional<BusyNote> checking(std::in_place, StringId::CheckingImage, u"");
  const auto driver = LoadCapsuleFlashDriver(image);
  const auto info = driver ? CheckCapsuleForBoard(image) : Error(driver.status());
  checking.reset();
  // The check and the copies take a while, and only a key pressed once the answer is on the
  // screen counts.
  if (!info) {
    ShowMessageBoxByIds(StringId::PexoFlash,
                        driver ? StringId::NotProperBios : StringId::NotUefiBios, BoxType::Ok,
                        EarlyInput::Dropped);
    return;
  }
  if (checked) checked();

  ShowCapsuleInfo(*info);
  const std::u16string details = WideSPrint(GetEngineString(StringId::CapsuleInformation),
                                            info->model, info->version, info->date);
  const std::u16string text = lead_line.empty() ? details : lead_line + u'\n' + details;
  if (ShowMessageBoxIdText(StringId::FlashQuestion, text, BoxType::YesNo, EarlyInput::Dropped) !=
      kChoiceOk) {
    return;
  }

  View().image_name = WideSPrint(u"%a-KESTO-%a.CAP", info->model, info->version);
  ShowMessageBoxIdText(StringId::BiosUpdateFailed, WriteAndReset(image), BoxType::Ok,
                       EarlyInput::Dropped);
  ShowCapsuleInfo(*info);
}

void RereadFolder() {
  if (!OpenUtility()) return;
  View().browser.Reread();
  RefreshPageValues(FlashPage());
}

void ForgetCapsuleInfo() {
  if (!OpenUtility()) return;
  View().image.reset();
  View().image_name.clear();
  RefreshPageValues(FlashPage());
}

}  // namespace utilities
