#pragma once

#include "uefi/status.h"

namespace textui {

class DateTimeControl;
class NumericControl;
struct InputAction;

// The operations of the text controls that a board may replace.
struct ControlHandlers {
  ControlHandlers();

  EFI_STATUS (*date_action)(DateTimeControl&, InputAction&);
  // Stores the digits typed into the date's selected field.
  EFI_STATUS (*date_commit)(DateTimeControl&);
  EFI_STATUS (*time_action)(DateTimeControl&, InputAction&);
  EFI_STATUS (*numeric_draw)(NumericControl&);
  EFI_STATUS (*numeric_action)(NumericControl&, InputAction&);
};

ControlHandlers& Handlers();

}  // namespace textui
