#include "boot/launch/launch_path.h"

#include "boot/flow/boot_flow_state.h"
#include "boot/launch/console.h"
#include "boot/launch/loader_image.h"
#include "boot/launch/refusal.h"
#include "boot/launch/shell_watch.h"
#include "boot/legacy/bbs_table.h"
#include "boot/logo/bgrt.h"
#include "boot/logo/graphics_mode.h"
#include "boot/options/boot_option.h"
#include "boot/security/drive_security.h"
#include "boot/security/settings_guard.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_hand_back.h"
#include "protocols/boot_stages.h"
#include "protocols/console_control.h"
#include "textui/screen/screen.h"
#include "uefi/loaded_image.h"
#include "uefi/status_code.h"

namespace boot {
namespace {

using platform::DevicePath;

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kLoadFailedCode = 0x03051002;
constexpr uint32_t kLoaderFailedCode = 0x03051003;

void Report(ReportFailure report, uint32_t code) {
  if (report == ReportFailure::Yes) {
    platform::ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
  }
}

void PrepareLegacyBoot() {
  engine::CallHooks(engine::HOOK_BEFORE_LEGACY_BOOT);
  RemoveBgrt();
}

void PrepareImageBoot() {
  engine::CallHooks(engine::HOOK_BEFORE_EFI_BOOT);
  const std::optional<ScreenResolution> wanted = FlowState().logo_resolution;
  if (textui::GraphicsOutput() != nullptr && wanted && *wanted != GetScreenResolution()) {
    SetClosestGraphicsMode(*wanted);
  }
  platform::SignalStageGuid(kBeforeBootStage);
}

EFI_STATUS HandBack(const DevicePath& path) {
  std::optional<ShellWatch> shell_watch;
  if (IsLegacyPath(path)) {
    PrepareLegacyBoot();
  } else {
    PrepareImageBoot();
    shell_watch.emplace();
  }
  auto* platform_boot = Locate<BOOT_HAND_BACK_PROTOCOL>();
  const EFI_STATUS status = platform_boot != nullptr ? platform_boot->Boot() : EFI_UNSUPPORTED;
  platform::SignalStageGuid(kAfterBootStage);
  return status;
}

void LeaveGraphicsMode() {
  CONSOLE_CONTROL_PROTOCOL* control = FlowState().console_control;
  if (control == nullptr) return;
  ConsoleMode mode = ConsoleMode::Graphics;
  control->GetMode(control, &mode, nullptr, nullptr);
  if (mode == ConsoleMode::Text) return;
  control->SetMode(control, ConsoleMode::Text);
  MarkBgrtNotDisplayed();
}

EFI_STATUS BootLegacy(const DevicePath& path) {
  FlowState().loader_started = true;
  LeaveGraphicsMode();
  PrepareLegacyBoot();
  const auto bios = LocateLegacyBios();
  const EFI_STATUS status =
      bios ? (*bios)->LegacyBoot(*bios, path.get(), 0, nullptr) : bios.status();
  ShowSecureBootViolation(status);
  engine::CallHooks(engine::HOOK_AFTER_LEGACY_BOOT);
  platform::SignalStageGuid(kAfterBootStage);
  return status;
}

EFI_STATUS StartWatched(EFI_HANDLE image) {
  const ShellWatch shell_watch;
  return Boot().StartImage(image, nullptr, nullptr);
}

EFI_STATUS RunLoader(EFI_HANDLE image, MutableByteSpan load_options) {
  HideCursor();
  if (auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = load_options.empty() ? nullptr : load_options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(load_options.size());
  }
  PrepareImageBoot();
  const EFI_STATUS status = StartWatched(image);
  engine::CallHooks(engine::HOOK_AFTER_EFI_BOOT);
  platform::SignalStageGuid(kAfterBootStage);
  textui::ClearGraphicsScreen();
  return status;
}

EFI_STATUS BootImage(const DevicePath& path, MutableByteSpan load_options, ReportFailure report) {
  const ScopedTpl as_application(TPL_APPLICATION);
  const auto image = LoadOptionImage(path);
  if (!image) {
    Report(report, kLoadFailedCode);
    return image.status();
  }
  FlowState().loader_started = true;
  const EFI_STATUS status = RunLoader(*image, load_options);
  if (IsError(status)) {
    Report(report, kLoaderFailedCode);
    BlankConsole();
    textui::ForgetFlushedScreen();
    textui::MarkAllLinesDirty();
  } else {
    MarkBgrtNotDisplayed();
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchDevicePath(const DevicePath& path, MutableByteSpan load_options,
                            ReportFailure report) {
  const ScopedValue booting(engine::State().post_state, PostState::Booting);
  FlowState().loader_started = false;
  TRY(platform::SignalEventGroup(kReadyToBootEventGroup));
  platform::ReportStatusCode(EFI_PROGRESS_CODE, kReadyToBootCode);
  FreezeDrives();
  KeepSettingsBeforeLaunch();

  if (FlowState().action_code == BootFlowCode::HandBack) {
    FlowState().loader_started = true;
    return HandBack(path);
  }
  textui::SetScreenSize(textui::kMaxScreenColumns, textui::kMaxScreenRows);
  const EFI_STATUS status =
      IsLegacyPath(path) ? BootLegacy(path) : BootImage(path, load_options, report);
  PutBackSettingsAfterLaunch();
  return status;
}

}  // namespace boot
