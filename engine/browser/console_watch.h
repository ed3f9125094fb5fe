#pragma once

#include "uefi/simple_text_output.h"

namespace engine {

// A driver may say on the console why it refuses a change or a store, and wait for a key, from its
// callback as much as from its RouteConfig or ExtractConfig. Setup's screen covers the console, so
// it is handed over once the driver writes, and taken back when the call returns; calls that write
// nothing cost nothing. Watches do not nest: a call made from within a watched one is covered by
// the outer watch.
class ConsoleWatch {
 public:
  using Console = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  ConsoleWatch();
  ~ConsoleWatch();
  ConsoleWatch(const ConsoleWatch&) = delete;
  ConsoleWatch& operator=(const ConsoleWatch&) = delete;

 private:
  static ConsoleWatch*& Current();
  static EFI_STATUS EFIAPI Output(Console* self, const char16_t* text);
  static EFI_STATUS EFIAPI Clear(Console* self);

  void Restore();
  void Show();

  Console* console_ = nullptr;
  decltype(Console::OutputString) output_ = nullptr;
  decltype(Console::ClearScreen) clear_ = nullptr;
  bool shown_ = false;
};

}  // namespace engine
