#include "boot/post/post_screen.h"

#include "base/resident.h"
#include "boot/launch/hot_keys.h"
#include "boot/logo/bgrt.h"
#include "boot/logo/graphics_mode.h"
#include "boot/logo/logo.h"
#include "boot/logo/progress_bar.h"
#include "boot/post/post_keys.h"
#include "boot/security/passwords.h"
#include "engine/hii/languages.h"
#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "platform/firmware/firmware_files.h"
#include "protocols/logo_files.h"
#include "textui/screen/post_text.h"
#include "textui/screen/screen.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

constexpr int64_t kCellWidth = 8;
constexpr int64_t kCellHeight = 19;
constexpr uint64_t kKeyPollPeriod = Milliseconds(500);

struct PostScreenState {
  bool quiet_boot = false;
};

struct TextSize {
  size_t columns = 0;
  size_t rows = 0;

  bool IsLargerThan(TextSize other) const { return columns > other.columns && rows > other.rows; }
};

TextSize BufferSize() { return {textui::ScreenColumns(), textui::ScreenRows()}; }

// A console that does not tell its size makes the text screen fall back to the smallest one.
TextSize QueryConsoleSize() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  TextSize size;
  if (console == nullptr ||
      IsError(console->QueryMode(console, console->Mode->Mode, &size.columns, &size.rows))) {
    textui::SetScreenSize(textui::kFallbackScreenColumns, textui::kFallbackScreenRows);
    return BufferSize();
  }
  return size;
}

void AdoptConsoleGeometry() {
  const TextSize console = QueryConsoleSize();
  if (BufferSize().IsLargerThan(console)) {
    textui::RepackScreenColumns(console.columns);
    textui::SetScreenSize(console.columns, console.rows);
  } else if (console.IsLargerThan(BufferSize()) && !QuietBoot()) {
    textui::SetTextModeToScreenSize();
  }
}

bool LogoHasTheScreen() { return QuietBoot() && textui::GraphicsOutput() != nullptr; }

// Returns the number of text rows that it covers.
size_t DrawSmallLogo() {
  const auto file = platform::ReadFvRawSection(kSmallLogoFile);
  if (textui::GraphicsOutput() == nullptr || !file) return 0;
  const ScreenResolution screen = GetScreenResolution();
  const Position text_origin{
      Placement::LeftTop,
      (screen.width - kCellWidth * static_cast<int64_t>(textui::ScreenColumns())) / 2,
      (screen.height - kCellHeight * static_cast<int64_t>(textui::ScreenRows())) / 2};
  const auto size = DisplayLogoImage(file->bytes(), text_origin, ModeChange::Forbidden);
  MarkBgrtNotDisplayed();
  return size ? (size->height + kCellHeight - 1) / kCellHeight : 0;
}

}  // namespace

bool& QuietBoot() { return Resident<PostScreenState>().quiet_boot; }

EFI_GRAPHICS_OUTPUT_PROTOCOL* FindGraphicsOutput() {
  textui::SetGraphicsOutput(FindDisplayHandle() != nullptr ? Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>()
                                                           : nullptr);
  return textui::GraphicsOutput();
}

void InitPostScreen() {
  FlowState().console_control = Locate<CONSOLE_CONTROL_PROTOCOL>();
  engine::InitLanguageList();
  const auto settings = ReadPasswordVariable();
  QuietBoot() = settings && settings->quiet_boot != QuietBootMode::Text;
  if (System().ConOut != nullptr) AdoptConsoleGeometry();
  // From here on the screen is ours, whether it shows our logo or only text.
  RemoveForeignBgrt();

  if (LogoHasTheScreen()) {
    engine::State().post_state = PostState::QuietPost;
    SetConsoleMode(ConsoleMode::Graphics);
    // Whatever the platform showed before is not part of this screen.
    textui::ClearGraphicsScreen();
    engine::CallHooks(engine::HOOK_DRAW_POST_SCREEN, DrawPostScreen);
    ShowProgressBarOnLogo();
  }
  if (System().ConOut == nullptr) return;
  if (!LogoHasTheScreen()) {
    WipeLogo();
    DrawTextPostScreen();
  }
  engine::CallHooks(engine::HOOK_POST_SCREEN_READY);
}

void StartPostScreen() {
  LoadBootHotKeys();
  auto capture = CaptureGraphicsScreen();
  if (engine::RunBootPasswordHooks(CheckBootPassword)) RestoreGraphicsScreen(std::move(capture));

  Event& timer = FlowState().post_key_timer;
  if (timer) return;
  timer = Event::Timer(TimerPeriodic, kKeyPollPeriod, PollPostKeysOnTimer).value_or({});
  if (timer) timer.Signal();
}

void EnsurePostScreen() {
  if (FlowState().console_control != nullptr) return;
  InitPostScreen();
  StartPostScreen();
}

void DrawTextPostScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  if (console == nullptr) return;
  PostState& state = engine::State().post_state;
  const bool post_is_over = state == PostState::BootMenu || state == PostState::Booting;
  if (!post_is_over) state = PostState::TextPost;

  SetConsoleMode(ConsoleMode::Text);
  console->Reset(console, false);
  // After the reset, which puts a console back into its first mode.
  MatchConsoleGeometry();
  if (post_is_over) {
    console->SetAttribute(console, textui::kDefaultAttribute);
    console->ClearScreen(console);
    return MarkBgrtNotDisplayed();
  }
  // The console is blank now. Telling the buffers so keeps the next flush from writing blank rows
  // over the logo, and brings back the POST text that a prompt covered.
  const textui::SavedScreen post_text = textui::SaveScreen();
  textui::ClearScreen();
  if (post_text) textui::ActiveScreen() = *post_text;

  console->EnableCursor(console, false);
  textui::SetPostTextTopRow(DrawSmallLogo());
  engine::CallHooks(engine::HOOK_LOGO_SHOWN);
}

void MatchConsoleGeometry() {
  const TextSize console = QueryConsoleSize();
  if (console.columns != textui::ScreenColumns() || console.rows != textui::ScreenRows()) {
    textui::SetTextModeToScreenSize();
  }
}

EFI_STATUS SwitchToPostScreen() {
  if (!FlowState().post_text_enabled || !QuietBoot() || FindGraphicsOutput() == nullptr)
    return EFI_UNSUPPORTED;
  QuietBoot() = false;
  WipeLogo();
  textui::PostTextRegion& region = textui::PostText();
  region.top_row = 0;
  region.bottom_row = textui::ScreenRows() - 1;
  DrawTextPostScreen();
  return EFI_SUCCESS;
}

void WipeLogo() {
  textui::ClearGraphicsScreen();
  MarkBgrtNotDisplayed();
}

std::optional<BltPicture> CaptureGraphicsScreen() {
  if (FindGraphicsOutput() == nullptr || !QuietBoot()) return std::nullopt;
  const ScreenResolution screen = GetScreenResolution();
  auto capture = ReadScreen({0, 0, screen.width, screen.height});
  if (!capture) return std::nullopt;
  return std::move(*capture);
}

void RestoreGraphicsScreen(std::optional<BltPicture> capture) {
  if (capture) {
    SetConsoleMode(ConsoleMode::Graphics);
    const ScreenResolution size{capture->width(), capture->height()};
    if (GetScreenResolution() != size) SetClosestGraphicsMode(size);
    BltImage(*capture, {});
  }
  if (System().ConOut != nullptr && !LogoHasTheScreen()) {
    WipeLogo();
    DrawTextPostScreen();
  }
}

}  // namespace boot
