#include "utilities/profiles/profile_page.h"

#include <optional>

#include "engine/hii/strings.h"
#include "frontend/bridge/answers.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/text_entry_popup.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "platform/text/format.h"
#include "uefi/simple_text_input_ex.h"
#include "utilities/pages/browser_layout.h"
#include "utilities/pages/busy_note.h"
#include "utilities/pages/utility_page.h"
#include "utilities/profiles/profile_layout.h"
#include "utilities/profiles/profile_load.h"
#include "utilities/profiles/settings_text.h"

namespace utilities {
namespace {

using namespace frontend;
using engine::GetEngineString;

constexpr NamePatterns kProfilePatterns{u".cmo", u".CMO"};
constexpr size_t kMaxProfileSize = size_t{16} << 20;
constexpr size_t kMaxNameLength = 20;
// The first three would lead to another place than the folder that is shown.
constexpr std::u16string_view kForbiddenInNames = u"\\/:*?\"<>|";

struct ProfileUtility {
  OcProfileCallback callback;
  FolderBrowser browser;
  Ref<LayoutNode> page;
};

std::optional<ProfileUtility>& OpenUtility() { return InSession<std::optional<ProfileUtility>>(); }
FolderBrowser& Browser() { return OpenUtility()->browser; }

void Tell(StringId message) { ShowMessageBoxByIds(StringId::OcProfileTitle, message); }

// Takes the sticks as they are now; a folder whose stick has gone makes way for the first stick's
// root. Whether anything changed.
bool TakeSticksAsTheyAre(Recheck recheck) {
  const VolumeChange change = Browser().FollowVolumes(recheck);
  if (change == VolumeChange::None) return false;
  const std::vector<Volume> drives = Browser().list().UsbVolumes();
  if (change == VolumeChange::Lost && !drives.empty()) Browser().OpenVolume(drives.front());
  return true;
}

// A stick that failed may be one that was pulled, whose handle the platform keeps for a while: it
// is offered no longer once it does not answer.
void RecheckSticksAfter(EFI_STATUS status) {
  if (IsError(status)) TakeSticksAsTheyAre(Recheck::Always);
}

void ListOcProfileDirectory(EFI_STATUS listed) {
  ShowFolderListing(*OpenUtility()->page, Browser());
  if (IsError(listed)) Tell(StringId::ReadingFailed);
}

std::u16string LoadResultText(const ProfileLoad& load) {
  const auto failure = [](const std::u16string& reason) {
    return GetEngineString(StringId::ProfileLoadFailed) + u" \n" + reason;
  };
  if (load.refused_by) {
    return failure(platform::WideSPrint(GetEngineString(StringId::ProfileValueNotAllowed),
                                        GetPromptText(*load.refused_by)));
  }
  switch (load.result) {
    case OcProfileResult::Done:
      return GetEngineString(StringId::ProfileLoaded);
    case OcProfileResult::Damaged:
      return failure(GetEngineString(StringId::ProfileDamaged));
    case OcProfileResult::OtherPlatform:
      return failure(GetEngineString(StringId::ProfileOtherPlatform));
    case OcProfileResult::OtherProcessorFamily:
      return failure(GetEngineString(StringId::ProfileOtherProcessor));
  }
  return GetEngineString(StringId::ProfileLoadFailed);
}

void LoadProfile(const std::u16string& name) {
  std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath, Browser().path() + name);
  auto file = Browser().ReadFile(name, kMaxProfileSize);
  const bool sticks_changed = !file && TakeSticksAsTheyAre(Recheck::Always);
  reading.reset();
  if (sticks_changed) ShowFolderListing(*OpenUtility()->page, Browser());
  if (!file) return Tell(StringId::ProfileReadFailed);
  const ProfileLoad load = LoadWithinQuestions(OpenUtility()->callback, file->size(), file->data());
  ShowMessageBoxIdText(StringId::OcProfileTitle, LoadResultText(load));
}

void OnOcDriveChosen(uint64_t index) {
  const std::vector<Volume> drives = Browser().list().UsbVolumes();
  if (index >= drives.size()) return;
  std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath, drives[index].name);
  const EFI_STATUS listed = Browser().OpenVolume(drives[index]);
  RecheckSticksAfter(listed);
  reading.reset();
  ListOcProfileDirectory(listed);
}

void OnOcFileChosen(uint64_t index) {
  KeepFocus();
  if (index >= Browser().listing().size()) return;
  const DirectoryEntry entry = Browser().listing()[index];
  if (entry.is_directory) {
    std::optional<BusyNote> reading(std::in_place, StringId::ReadingPath,
                                    Browser().path() + entry.name);
    const EFI_STATUS entered = Browser().EnterFolder(entry.name);
    // A folder that cannot be opened leaves the page as it was, its row still chosen, unless its
    // stick has gone.
    const bool sticks_changed = IsError(entered) && TakeSticksAsTheyAre(Recheck::Always);
    reading.reset();
    if (sticks_changed) ShowFolderListing(*OpenUtility()->page, Browser());
    if (IsError(entered)) return Tell(StringId::ReadingFailed);
    return ListOcProfileDirectory(EFI_SUCCESS);
  }
  if (AskYesNo(StringId::OcProfileTitle, StringId::LoadProfileQuestion)) LoadProfile(entry.name);
}

// The page shows the sticks that are there now. A dialog on the page is answered first.
void FollowSticks() {
  if (ShownPage() != OpenUtility()->page.get() || !Browser().list().IsOutdated()) return;
  std::optional<BusyNote> looking(std::in_place, StringId::LookingForDrives, u"");
  const bool changed = TakeSticksAsTheyAre(Recheck::IfChanged);
  looking.reset();
  if (changed) ShowFolderListing(*OpenUtility()->page, Browser());
}

// In the folder that is shown; nothing when the user gave no usable name.
std::optional<std::u16string> AskForPath(StringId prompt, std::u16string_view ending) {
  KeepFocus();
  if (Browser().path().empty()) {
    Tell(StringId::ProfileNeedsUsbDrive);
    return std::nullopt;
  }
  const auto name = AskForText(GetEngineString(StringId::OcProfileTitle), GetEngineString(prompt),
                               {}, kMaxNameLength);
  if (!name || name->empty()) return std::nullopt;
  if (name->find_first_of(kForbiddenInNames) != name->npos) {
    Tell(StringId::InvalidFileName);
    return std::nullopt;
  }
  return (Browser().path() + *name).append(ending);
}

void SaveAndTell(const std::u16string& path, ByteSpan data) {
  std::optional<BusyNote> saving(std::in_place, StringId::SavingTo, path);
  const SaveResult result = SaveFile(Browser().list(), path, data);
  const EFI_STATUS listed = Browser().Reread();
  const bool gone = result == SaveResult::Removed || result == SaveResult::Unreachable;
  RecheckSticksAfter(gone ? EFI_DEVICE_ERROR : listed);
  saving.reset();
  ShowFolderListing(*OpenUtility()->page, Browser());
  if (result == SaveResult::Saved) {
    ShowMessageBoxIdText(StringId::ProfileSaved,
                         platform::WideSPrint(GetEngineString(StringId::ProfileSavedAs), path));
  } else if (result == SaveResult::Unsupported) {
    ShowMessageBoxByIds(StringId::OcProfileShortTitle, SaveFailureText(result));
  } else {
    ShowMessageBoxIdText(StringId::OcProfileTitle, GetEngineString(StringId::ProfileSaveFailed) +
                                                       u'\n' +
                                                       GetEngineString(SaveFailureText(result)));
  }
}

void SaveProfile() {
  const auto path = AskForPath(StringId::SaveProfilePrompt, u".CMO");
  if (!path) return;
  size_t size = 0;
  void* buffer = nullptr;
  const OcProfileResult result = OpenUtility()->callback(OcProfileMode::Save, &size, &buffer);
  if (result != OcProfileResult::Done || buffer == nullptr)
    return Tell(StringId::ProfileSaveFailed);
  const PoolBuffer profile(buffer, size);
  if (profile.empty()) return Tell(StringId::ProfileSaveFailed);
  SaveAndTell(*path, profile.bytes());
}

void SaveSettingsText() {
  const auto path = AskForPath(StringId::SaveSettingsTextPrompt, u"_setting.txt");
  if (!path) return;
  const std::u16string text = BuildChangedSettingsText();
  if (!text.empty()) SaveAndTell(*path, ElementBytes(text));
}

void LeaveOcProfilePrompt() {
  KeepFocus();
  if (AskYesNo(StringId::OcProfileTitle, StringId::LeaveProfileQuestion)) EndPageLoop();
}

bool OnOcProfileKey(LayoutNode& /*page*/, gui::ItemEvent& event) {
  const KeyRecord key = gui::GetGuiApplication().GetKeyRecord();
  if (event.code != gui::KeyEventCode(EngineAction::None) || key.scan_code != SCAN_F2) return false;
  if ((key.shift_state & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) != 0) {
    SaveSettingsText();
  } else {
    SaveProfile();
  }
  return true;
}

void OpenOcProfilePage(OcProfileCallback callback, VolumeList list) {
  ProfileUtility& utility =
      OpenUtility().emplace(ProfileUtility{callback, {std::move(list), kProfilePatterns}, nullptr});
  utility.page =
      BuildOcProfilePage(utility.browser, {OnOcDriveChosen, OnOcFileChosen, SaveProfile,
                                           SaveSettingsText, LeaveOcProfilePrompt, FollowSticks})
          .OnEvent(OnOcProfileKey);
  SetMainPage(utility.page.get());
  // The first drive's folder is read under a note that covers this page.
  ShowPage(*utility.page);
  OnOcDriveChosen(0);
}

}  // namespace

EFI_STATUS LaunchOcProfile(OcProfileCallback callback) {
  if (OpenUtility()) return EFI_ALREADY_STARTED;
  VolumeList list = LookForVolumes().value_or({});
  if (list.UsbVolumes().empty()) {
    ShowMessageBoxByIds(StringId::ProfileLaunchFailed, StringId::ProfileNeedsUsbDrive);
    return EFI_LOAD_ERROR;
  }
  const ReturnPoint return_point;
  OpenOcProfilePage(callback, std::move(list));
  RunPageLoop(*OpenUtility()->page, MainPageFocus());
  return_point.Restore();
  OpenUtility().reset();
  // A profile may have changed what that page shows.
  RefreshNow(MainPage());
  return EFI_SUCCESS;
}

}  // namespace utilities
