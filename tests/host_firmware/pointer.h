#pragma once

#include "protocols/pointer_driver.h"
#include "tests/host_firmware/calls.h"

namespace host {

// Stands in for a board's pointer driver, and reports whatever the test sets here.
class Pointer {
 public:
  Pointer();
  POINTER_DRIVER_PROTOCOL* protocol() { return &protocol_; }

  int32_t x = 0;
  int32_t y = 0;
  PointerButtonState button = PointerButtonState::None;
  bool busy = false;
  bool started = false;

 private:
  template <class... Args>
  EFI_STATUS Accept(Args...) {
    return EFI_SUCCESS;
  }
  EFI_STATUS Start();
  EFI_STATUS Stop();
  EFI_STATUS GetPosition(int32_t* to_x, int32_t* to_y, int32_t* to_z) const;
  EFI_STATUS GetButtonState(PointerButtonState* state) const;
  static bool EFIAPI IsBusy(POINTER_DRIVER_PROTOCOL* self);

  Interface<POINTER_DRIVER_PROTOCOL, Pointer> protocol_{this};
};

}  // namespace host
