#include "utilities/net/wait_screen.h"

#include <utility>

#include "frontend/session/launcher.h"
#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "utilities/net/net_io.h"

namespace utilities::net {
namespace {

// Often enough for the busy sign to turn smoothly, seldom enough to leave the polls their time.
constexpr uint64_t kPassMilliseconds = 40;

}  // namespace

WaitScreen::WaitScreen(std::function<void(bool)> show_busy)
    : show_busy_(std::move(show_busy)),
      held_before_(gui::GetGuiApplication().IsInputHeld()),
      last_pass_(gui::NowMilliseconds()) {
  gui::GetGuiApplication().HoldInput(true);
  outer_ = std::exchange(Watch().between_polls, [this] { return Serve(); });
  if (show_busy_) show_busy_(true);
  frontend::DrawNow();
}

WaitScreen::~WaitScreen() {
  Watch().between_polls = std::move(outer_);
  if (show_busy_) show_busy_(false);
  gui::GuiApplication& application = gui::GetGuiApplication();
  application.HoldInput(held_before_);
  frontend::DrawNow();
  application.DiscardInput();
}

EFI_STATUS WaitScreen::Serve() {
  const uint64_t now = gui::NowMilliseconds();
  if (!given_up_ && now - last_pass_ >= kPassMilliseconds) {
    last_pass_ = now;
    gui::GuiApplication& application = gui::GetGuiApplication();
    given_up_ = application.DiscardInput();
    application.RunIdlePass();
  }
  return given_up_ ? EFI_ABORTED : EFI_SUCCESS;
}

bool WaitGivenUp() {
  const auto& between_polls = Watch().between_polls;
  return between_polls && between_polls() == EFI_ABORTED;
}

}  // namespace utilities::net
