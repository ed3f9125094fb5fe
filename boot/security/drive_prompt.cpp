#include "boot/security/drive_prompt.h"

#include <algorithm>

#include "base/resident.h"
#include "boot/post/post_keys.h"
#include "boot/post/post_screen.h"
#include "boot/security/drive_security.h"
#include "boot/security/password_box.h"
#include "engine/hii/strings.h"
#include "engine/hii/text_width.h"
#include "generated/string_ids.h"
#include "platform/firmware/signals.h"
#include "platform/firmware/variables.h"
#include "protocols/boot_stages.h"
#include "textui/screen/draw.h"
#include "textui/screen/screen.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

using engine::GetEngineString;
using engine::TextColumns;

constexpr uint32_t kDriveStaysLockedCode = 0x03051004;
constexpr size_t kAttempts = 3;
// A message shown with tries left waits for Enter. Each message of this prompt waits, the last one
// too, so each is shown as if one try were left.
constexpr size_t kAsIfOneTryLeft = 1;

struct DriveWatch {
  Event arrival;
  std::vector<InstalledProtocol> handled_markers;
  InstalledProtocol scan_done_marker;
};

bool NeedsPrompt(const HddDriveRecord& drive) { return drive.locked && !drive.prompted; }

bool AttemptsExpired(const HddDriveRecord& drive) {
  uint16_t status = 0;
  return !IsError(drive.security->ReadStatus(drive.security, &status)) &&
         (status & DRIVE_SECURITY_PROTOCOL::kAttemptsExpired) != 0;
}

void ShowLabel(EntryPosition field) {
  textui::DrawTextAt(field.column, field.row - 1, GetEngineString(StringId::EnterDriveUserPassword),
                     textui::kKeepAttribute);
  textui::MarkLinesDirty(field.row - 1, field.row - 1);
  textui::FlushDirtyLines();
}

void RunAttempts(HddDriveRecord& drive) {
  const std::u16string name = engine::GetHiiString(drive.strings, drive.name).value_or(u"");
  const size_t width =
      std::max({kMaxDrivePasswordLength, TextColumns(GetEngineString(StringId::DrivePromptWidth)),
                TextColumns(GetEngineString(StringId::DriveStaysLocked))});
  EntryPosition field = ShowPasswordBox(name, width);

  std::array<char16_t, kMaxDrivePasswordLength + 1> typed{};
  const OnExit wipe([&] { Wipe(MutableBytesOf(typed)); });
  for (size_t attempts = kAttempts; attempts > 0;) {
    // The drive takes no more tries until it is powered off; it stays locked, as after Esc.
    if (AttemptsExpired(drive)) {
      const std::u16string advice = GetEngineString(StringId::PowerCycleToUnlock);
      ShowPasswordError(width, advice, ShowPasswordBox(name, TextColumns(advice)), kAsIfOneTryLeft);
      field = ShowPasswordBox(name, width);
      break;
    }
    if (field.row > 0) ShowLabel(field);
    if (ReadMaskedPassword(typed, field) != EFI_SUCCESS) break;
    if (!IsError(UnlockDrive(typed.data(), drive, DrivePasswordKind::User))) return;
    if (--attempts > 0)
      ShowPasswordError(width, GetEngineString(StringId::InvalidPassword), field, attempts);
  }
  ShowPasswordError(width, GetEngineString(StringId::DriveStaysLocked), field, kAsIfOneTryLeft);
  platform::ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kDriveStaysLockedCode);
}

void PromptHddPassword(HddDriveRecord& drive) {
  RunPostKeyHooks();
  ResetConsoleInput();
  platform::SignalStageGuid(kDrivePromptBeginsStage);
  const textui::SavedScreen before = textui::SaveScreen();
  RunAttempts(drive);
  platform::SignalStageGuid(kDrivePromptEndsStage);

  textui::ClearScreen();
  if (before) textui::ActiveScreen() = *before;
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut) {
    console->Reset(console, false);
    console->SetAttribute(console, EFI_WHITE);
    console->ClearScreen(console);
  }
}

void AnnounceScan(const std::vector<EFI_HANDLE>& arrivals) {
  DriveWatch& watch = Resident<DriveWatch>();
  for (EFI_HANDLE handle : arrivals) {
    if (auto marker = InstalledProtocol::Install(handle, kSecurityHandledGuid, nullptr)) {
      watch.handled_markers.push_back(std::move(*marker));
    }
  }
  if (watch.scan_done_marker) {
    Boot().ReinstallProtocolInterface(watch.scan_done_marker.handle(), &kSecurityScanDoneGuid,
                                      nullptr, nullptr);
  } else {
    watch.scan_done_marker =
        InstalledProtocol::Install(nullptr, kSecurityScanDoneGuid, nullptr).value_or({});
  }
}

void EFIAPI OnHddSecurityStart(EFI_EVENT /*event*/, void* /*context*/) {
  if (!platform::VariableExists(platform::kVariableOf<HddSecurityStatus>)) PublishDriveCount();
  const std::vector<EFI_HANDLE> arrivals = HandlesWith(kSecurityStartGuid);
  if (arrivals.empty()) return;

  const std::span<HddDriveRecord> drives = EnumerateSecuredDrives();
  if (std::any_of(drives.begin(), drives.end(), NeedsPrompt)) {
    PromptHddPasswordsAtBoot();
  } else {
    PublishDriveCount();
  }
  // The partitions of a drive can be found only now that it is unlocked.
  for (const HddDriveRecord& drive : EnumerateSecuredDrives())
    Boot().ConnectController(drive.handle, nullptr, nullptr, true);
  AnnounceScan(arrivals);
}

}  // namespace

bool RegisterHddSecurityNotify() {
  Event& arrival = Resident<DriveWatch>().arrival;
  arrival = Event::OnProtocol(kSecurityStartGuid, OnHddSecurityStart).value_or({});
  if (arrival) arrival.Signal();
  return false;
}

void PromptHddPasswordsAtBoot() {
  const std::span<HddDriveRecord> drives = EnumerateSecuredDrives();
  if (DrivesFrozen()) return;
  auto capture = CaptureGraphicsScreen();
  for (HddDriveRecord& drive : drives) {
    if (!NeedsPrompt(drive)) continue;
    drive.prompted = true;
    PromptHddPassword(drive);
  }
  PublishDriveCount();
  RestoreGraphicsScreen(std::move(capture));
}

}  // namespace boot
