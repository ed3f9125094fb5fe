#include "boot/launch/shell_watch.h"

#include "boot/logo/bgrt.h"
#include "textui/screen/screen.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

// What the older and the newer shell install when they start.
constexpr std::array kShellProtocols{Guid{"47C7B223-C42A-11D2-8E57-00A0C969723B"},
                                     Guid{"6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"}};

constexpr size_t kShellTextMode = 3;

}  // namespace

ShellWatch::ShellWatch() {
  for (size_t i = 0; i < events_.size(); ++i) {
    events_[i] = Event::OnProtocol(kShellProtocols[i], OnShellStarted, this).value_or({});
  }
}

void ShellWatch::OnShellStarted(EFI_EVENT /*event*/, void* watch) {
  static_cast<ShellWatch*>(watch)->events_ = {};
  MarkBgrtNotDisplayed();
  textui::ClearGraphicsScreen();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut) {
    console->ClearScreen(console);
    console->EnableCursor(console, true);
    console->SetMode(console, kShellTextMode);
  }
}

}  // namespace boot
