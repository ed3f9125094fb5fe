// Makes the machine one whose console has no mode wider than 80 columns.

#include "base/owners.h"
#include "base/resident.h"
#include "platform/runtime/image_entry.h"
#include "uefi/simple_text_output.h"

namespace {

using Console = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

// Mode 0 is 80 x 25 on every console.
struct OnlyFirstMode {
  static EFI_STATUS EFIAPI QueryMode(Console* self, size_t mode, size_t* columns, size_t* rows) {
    if (mode != 0) return EFI_UNSUPPORTED;
    return Resident<OnlyFirstMode>().query_mode.previous()(self, mode, columns, rows);
  }

  ScopedValue<decltype(Console::QueryMode)> query_mode{System().ConOut->QueryMode, QueryMode};
};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  Resident<OnlyFirstMode>();
  return System().ConOut->SetMode(System().ConOut, 0);
}
