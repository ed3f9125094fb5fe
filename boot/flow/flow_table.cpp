#include "boot/flow/flow_table.h"

#include "base/byte_reader.h"
#include "boot/images/bmp.h"
#include "boot/launch/launch.h"
#include "boot/logo/blit.h"
#include "boot/logo/graphics_mode.h"
#include "boot/post/post_screen.h"
#include "boot/security/passwords.h"
#include "engine/hii/strings.h"
#include "engine/model/board_forms.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_image.h"
#include "protocols/boot_stages.h"
#include "protocols/setup_variable.h"
#include "textui/popups/message_services.h"
#include "textui/screen/screen.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

constexpr platform::VariableName kTpmBootFlowVariable{u"TPMBootFlow",
                                                      Guid{"B6460A49-0AC1-484F-AE58-F16EB239DB3D"}};
constexpr Guid kShellFile{"C57AD6B7-0515-40A8-9D21-551652854E37"};
constexpr char16_t kDefaultLoader[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

struct FlowPage {
  uint16_t form_class;
  uint16_t subclass;
  uint16_t form_id;
};

constexpr FlowPage kMainTab{1, 0, Raw(engine::BoardForm::Main)};
constexpr FlowPage kErrorPage{0xF00C, 0, 1};
constexpr FlowPage kFirstBootPage{0x40, 0, 1};
constexpr FlowPage kMaintenancePage{0x79, 0, 1};

struct BootFlowRow {
  BootFlowCode code;
  // Runs first when the row is chosen at the start.
  EFI_STATUS (*callback)() = nullptr;
  std::optional<StringId> message;
  uint16_t message_seconds = 0;
  // Opened at the start, and again when nothing has booted.
  std::optional<FlowPage> page;
  FlowStart start = FlowStart::WaitForKeys;
  bool default_media = false;
  FlowFailure failure = FlowFailure::GiveUp;
};

EFI_STATUS DrawBootImage(const uint8_t* file, size_t x, size_t y) {
  constexpr size_t kSizeFieldEnd = 6;
  if (file == nullptr || file[0] != 'B' || file[1] != 'M') return EFI_UNSUPPORTED;
  const uint32_t size = TRY(ReadAt<uint32_t>({file, kSizeFieldEnd}, 2));
  BltImage(TRY(ConvertBmpToBlt({file, size})),
           {Placement::Absolute, static_cast<int64_t>(x), static_cast<int64_t>(y)});
  return EFI_SUCCESS;
}

EFI_STATUS ShowBootImage() {
  const auto* source = TRY(Require<BOOT_IMAGE_PROTOCOL>());
  size_t x = 0;
  size_t y = 0;
  const uint8_t* file = nullptr;
  TRY(source->GetImage(&x, &y, &file));
  const OnExit release([source] { source->Release(); });
  return DrawBootImage(file, x, y);
}

EFI_STATUS BootHotKeyOption() {
  const auto option = FlowState().hot_key_option;
  return option ? LaunchBootOption(*option) : EFI_NOT_FOUND;
}

EFI_STATUS EnterSetupHotkeyHandler() {
  const PasswordPresence passwords = GetPasswordPresence();
  if (passwords.user &&
      (!passwords.administrator || engine::GetAccessLevel() == engine::AccessLevel::User)) {
    return EFI_SUCCESS;
  }
  if (TRY(platform::ReadRecordVariable<SetupVariable>()).boot_menu_key_disabled != 1) {
    engine::State().post_state = PostState::BootMenu;
    engine::State().setup_requested = true;
  }
  return EFI_SUCCESS;
}

EFI_STATUS RequestHandBack() {
  FlowState().action_code = BootFlowCode::HandBack;
  return EFI_SUCCESS;
}

// Codes without a row, Normal and PlatformDefined among them, ask for nothing special.
constexpr BootFlowRow kBootFlowTable[] = {
    {.code = BootFlowCode::ResumeSetup, .page = kMainTab},
    {.code = BootFlowCode::OpenSetup, .page = kMainTab},
    {.code = BootFlowCode::Error,
     .page = kErrorPage,
     .start = FlowStart::ForbidBoot,
     .default_media = true},
    {.code = BootFlowCode::FirstBoot, .page = kFirstBootPage, .default_media = true},
    {.code = BootFlowCode::MaintenancePage, .page = kMaintenancePage, .default_media = true},
    {.code = BootFlowCode::FirmwareUi, .page = kMainTab, .default_media = true},
    {.code = BootFlowCode::BootImage, .callback = ShowBootImage},
    {.code = BootFlowCode::HotKeyOption, .callback = BootHotKeyOption},
    {.code = BootFlowCode::BootMenu, .callback = EnterSetupHotkeyHandler},
    {.code = BootFlowCode::Retry, .start = FlowStart::SkipWait, .failure = FlowFailure::TryAgain},
    {.code = BootFlowCode::HandBack,
     .callback = RequestHandBack,
     .start = FlowStart::SkipWait,
     .default_media = true},
};

BootFlowRow CurrentRow() {
  auto code =
      platform::ReadVariableAs<BootFlowCode>(kTpmBootFlowVariable).value_or(BootFlowCode::Normal);
  if (code == BootFlowCode::Normal) code = ReadBootFlowCode();
  for (const BootFlowRow& row : kBootFlowTable) {
    if (row.code == code) return row;
  }
  return {code};
}

void ShowRowMessage(StringId message, uint16_t seconds) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  if (console == nullptr) return;
  SetConsoleMode(ConsoleMode::Text);
  console->Reset(console, false);
  MatchConsoleGeometry();
  textui::ClearScreen();
  static_cast<void>(textui::ShowTextInfoBox({}, engine::GetEngineString(message), seconds));
}

void RequestPage(const FlowPage& wanted) {
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (page->form_set.form_class != wanted.form_class ||
        page->form_set.subclass != wanted.subclass || page->form_id != wanted.form_id) {
      continue;
    }
    engine::State().setup_requested = true;
    FlowState().first_page_index = page->index;
    return;
  }
}

}  // namespace

FlowStart ProcessBootFlowStart() {
  const BootFlowRow row = CurrentRow();
  // A picture that cannot be shown or a loader that fails is no reason to stop the boot.
  if (row.callback != nullptr) row.callback();
  if (row.message) ShowRowMessage(*row.message, row.message_seconds);
  if (row.page) RequestPage(*row.page);
  if (row.start == FlowStart::SkipWait) engine::State().setup_requested = false;
  return row.start;
}

FlowFailure ProcessBootFlowFailure() {
  const BootFlowRow row = CurrentRow();
  if (row.page) {
    RequestPage(*row.page);
    return FlowFailure::TryAgain;
  }
  if (row.default_media) {
    LaunchFileOnAnyVolume(kDefaultLoader);
    platform::SignalStageGuid(kDefaultMediaFailedStage);
    LaunchFirmwareFile(kShellFile);
  }
  return row.failure;
}

EFI_STATUS WriteBootFlowCode(BootFlowCode code) {
  return platform::WriteVariableAs(kBootFlowVariable, platform::kVolatileVariable, code);
}

}  // namespace boot
