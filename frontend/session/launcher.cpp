#include "frontend/session/launcher.h"

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/logo/graphics_mode.h"
#include "boot/options/boot_now_list.h"
#include "boot/save/discard.h"
#include "boot/security/passwords.h"
#include "engine/hii/languages.h"
#include "engine/hii/string_cache.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hooks.h"
#include "engine/lifecycle.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/loader.h"
#include "engine/state.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/progress_popup.h"
#include "frontend/input/pointer_reader.h"
#include "frontend/links.h"
#include "frontend/session/boot_device_menu.h"
#include "frontend/session/display.h"
#include "frontend/session/language.h"
#include "frontend/session/loading_page.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_session.h"
#include "frontend/session/setup_start.h"
#include "frontend/session/toolkit_link.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "gui/core/listener.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/font_list.h"
#include "platform/firmware/firmware_files.h"
#include "platform/firmware/hobs.h"
#include "platform/firmware/signals.h"
#include "platform/hardware/reset_control.h"
#include "platform/runtime/panic.h"
#include "protocols/boot_stages.h"
#include "protocols/console_control.h"
#include "protocols/font_files.h"
#include "protocols/image_resource.h"
#include "uefi/graphics_output.h"
#include "uefi/status_code.h"

namespace frontend {
namespace {

struct BootState {
  bool entered_setup = false;
};

EFI_STATUS EFIAPI IgnoreProgressBar(size_t /*x*/, size_t /*y*/, size_t /*width*/, size_t /*height*/,
                                    size_t /*steps*/) {
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI IgnoreProgressStep() { return EFI_SUCCESS; }

// While it lives, the pop-ups that other code raises appear in the graphical setup.
struct GraphicalPopups {
  explicit GraphicalPopups(POST_MANAGER_PROTOCOL& post)
      : message_box(post.ShowMessageBox, GuiShowMessageBox),
        menu(post.ShowPostMenu, GuiShowPostMenu),
        text_box(post.ShowTextBox, GuiShowTextBox),
        progress_bar(post.InitProgressBar, IgnoreProgressBar),
        progress_step(post.AdvanceProgressBar, IgnoreProgressStep) {}

  ScopedValue<decltype(POST_MANAGER_PROTOCOL::ShowMessageBox)> message_box;
  ScopedValue<decltype(POST_MANAGER_PROTOCOL::ShowPostMenu)> menu;
  ScopedValue<decltype(POST_MANAGER_PROTOCOL::ShowTextBox)> text_box;
  ScopedValue<decltype(POST_MANAGER_PROTOCOL::InitProgressBar)> progress_bar;
  ScopedValue<decltype(POST_MANAGER_PROTOCOL::AdvanceProgressBar)> progress_step;
};

void LoadGuiFonts() {
  for (const Guid& file : {kRegularFontFile, kBoldFontFile, kCondensedFontFile}) {
    if (auto data = platform::ReadFvRawSection(file))
      gui::GetFontList().Add(file, *std::move(data));
  }
}

EFI_STATUS OpenFirstPage() {
  const auto& update = Links().firmware_update;
  const EFI_BOOT_MODE mode = platform::GetBootMode();
  if (update && (mode == BOOT_ON_FLASH_UPDATE || mode == BOOT_IN_RECOVERY_MODE)) {
    update->RunPexoFlash();
  } else {
    TRY(StartSetupFrontEnd());
  }
  if (update && IsFirmwareUpdateRequested()) update->RunPexoFlash();
  return EFI_SUCCESS;
}

// A screen that cannot be drawn whole cannot be worked: every loop of setup ends, and its caller
// leaves setup as without saving. Gives EFI_OUT_OF_RESOURCES when that happened.
EFI_STATUS RunGuiSession() {
  const engine::HiiStringCache strings;
  LoadGuiFonts();
  std::optional<GraphicalPopups> popups;
  if (auto* post = Locate<POST_MANAGER_PROTOCOL>()) popups.emplace(*post);
  gui::GuiApplication& application = gui::GetGuiApplication();
  gui::GetScreenManager().SetOnPictureMissing([&application] { application.Abandon(); });
  const OnExit forget([] { gui::GetScreenManager().SetOnPictureMissing(nullptr); });

  if (engine::State().post_state == PostState::BootMenu) RunPostBootMenu();
  engine::State().post_state = PostState::GraphicalSetup;
  if (application.IsAbandoned()) return EFI_OUT_OF_RESOURCES;

  const EFI_STATUS status = OpenFirstPage();
  if (application.IsAbandoned()) return EFI_OUT_OF_RESOURCES;
  if (IsError(status)) {
    ShowPlainBackdrop();
    ShowMessageBoxIdText(
        StringId::Error,
        platform::WideSPrint(engine::GetEngineString(StringId::SetupNotLoaded), status));
  } else if (!application.GetExitFlag()) {
    application.RunSetupMainLoop();
  }
  return application.IsAbandoned() ? EFI_OUT_OF_RESOURCES : status;
}

void PaintBlack(EFI_GRAPHICS_OUTPUT_PROTOCOL& display) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display.Mode->Info;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  display.Blt(&display, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution,
              mode.VerticalResolution, 0);
}

// Without the memory for the screen nothing graphical can be drawn: the text console says so,
// and the boot goes on once the user has seen it.
void SaySetupCannotBeShown(EFI_STATUS status) {
  boot::SetConsoleMode(ConsoleMode::Text);
  const std::u16string message =
      platform::WideSPrint(engine::GetEngineString(StringId::SetupOutOfMemory), status);
  if (auto* post = Locate<POST_MANAGER_PROTOCOL>()) {
    post->ShowMessageBox(engine::GetEngineString(StringId::Error).c_str(), message.c_str(),
                         BoxType::Ok, nullptr);
  }
}

// Setup whose screen could not be drawn ends as when it is left without saving, once the screen's
// memory is free again; the choices still pending died with the session.
void LeaveWithoutSaving(EFI_STATUS status) {
  if (engine::IsFormSetDatabaseLoaded()) boot::ReloadSetupValues();
  engine::State().values_saved = false;
  // Keys pressed at a screen that was not drawn would answer the message unseen.
  gui::GetGuiApplication().DiscardInput();
  SaySetupCannotBeShown(status);
}

EFI_STATUS RunOnScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& display, POINTER_DRIVER_PROTOCOL& driver) {
  const auto* images = Locate<IMAGE_RESOURCE_PROTOCOL>();
  if (images != nullptr) images->LoadPackage(&kGuiImagePackage);
  const OnExit unload([&] {
    if (images != nullptr) images->UnloadPackage(&kGuiImagePackage);
  });

  const ToolkitLink toolkit;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *display.Mode->Info;
  PointerReader pointer(driver, static_cast<int>(mode.HorizontalResolution),
                        static_cast<int>(mode.VerticalResolution));
  if (const EFI_STATUS opened = gui::OpenScreen(display); IsError(opened)) {
    SaySetupCannotBeShown(opened);
    return opened;
  }
  gui::GetGuiApplication().SetPointerDevice(&pointer);

  const EFI_STATUS status = RunGuiSession();
  const bool out_of_memory = gui::GetGuiApplication().IsAbandoned();

  EndSetupSession();
  gui::CloseScreen();
  PaintBlack(display);
  if (out_of_memory) LeaveWithoutSaving(status);
  return status;
}

void ResetAfterSetup() {
  engine::CallHooks(engine::HOOK_BEFORE_SETUP_EXIT);
  if (platform::IsFullResetArmed()) platform::WriteFullReset();
  Runtime().ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
}

EFI_STATUS SetUpGraphicsScreen() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display = FindDisplay();
  auto* pointer = Locate<POINTER_DRIVER_PROTOCOL>();
  if (display == nullptr || pointer == nullptr) return EFI_NOT_FOUND;

  // This asks for the password, on the text console, so it comes before the screen is taken.
  boot::BuildBootNowList();
  boot::SetConsoleMode(ConsoleMode::Graphics);
  SelectGopMode1024(*display);
  const EFI_STATUS status = RunOnScreen(*display, *pointer);

  if (engine::IsFormSetDatabaseLoaded()) engine::ReleaseSetupResources(status);
  engine::Selection() = {};
  // A discard has put the stored language back.
  engine::SetCurrentLanguage({});
  PrepareStopWords();
  if (engine::State().reset_required) ResetAfterSetup();
  return status;
}

}  // namespace

EFI_STATUS RunGraphicalSetup() {
  boot::FlowState().post_key_timer.Close();
  const ScopedValue running(engine::State().setup_running, true);
  engine::FormatVersionStrings();
  PrepareStopWords();
  return SetUpGraphicsScreen();
}

void EnterSetupSession() {
  constexpr uint32_t kUserSetupProgressCode = 0x03050007;
  if (std::exchange(Resident<BootState>().entered_setup, true)) return;
  platform::SignalStageGuid(kSetupEntryStage);
  engine::CallHooks(engine::HOOK_CHECK_SETUP_PASSWORD, boot::CheckSetupPassword);
  platform::SignalStageGuid(kSetupEntryStage);
  platform::ReportStatusCode(EFI_PROGRESS_CODE, kUserSetupProgressCode);
}

void QuitSetup() { gui::GetGuiApplication().SetExitFlag(); }

void DrawNow() {
  gui::GetListenerList().DispatchPendingListeners();
  gui::GetGuiApplication().ServeRequest(gui::GuiSignal::Repaint);
  gui::GetGuiApplication().ServeRequest(gui::GuiSignal::Flush);
}

}  // namespace frontend
