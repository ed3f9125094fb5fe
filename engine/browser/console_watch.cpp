#include "engine/browser/console_watch.h"

#include <utility>

#include "base/resident.h"
#include "base/services.h"
#include "engine/links.h"

namespace engine {

ConsoleWatch::ConsoleWatch() {
  Console* console = System().ConOut;
  if (console == nullptr || !Links().front_end || Current() != nullptr) return;
  console_ = console;
  output_ = console->OutputString;
  clear_ = console->ClearScreen;
  console->OutputString = Output;
  console->ClearScreen = Clear;
  Current() = this;
}

ConsoleWatch::~ConsoleWatch() {
  if (console_ == nullptr) return;
  Current() = nullptr;
  if (shown_) {
    Links().front_end->HideDriverConsole();
  } else {
    Restore();
  }
}

ConsoleWatch*& ConsoleWatch::Current() { return Resident<ConsoleWatch*>(); }

EFI_STATUS EFIAPI ConsoleWatch::Output(Console* self, const char16_t* text) {
  Current()->Show();
  return self->OutputString(self, text);
}

EFI_STATUS EFIAPI ConsoleWatch::Clear(Console* self) {
  Current()->Show();
  return self->ClearScreen(self);
}

void ConsoleWatch::Restore() {
  if (console_->OutputString == Output) console_->OutputString = output_;
  if (console_->ClearScreen == Clear) console_->ClearScreen = clear_;
}

void ConsoleWatch::Show() {
  Restore();
  if (std::exchange(shown_, true)) return;
  Links().front_end->ShowDriverConsole();
}

}  // namespace engine
