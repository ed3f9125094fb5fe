/*
 * Fills a pointer driver's protocol table with entries that read or set the public fields of
 * Pointer, so a test steers position, button and busy state by assigning to them.
 */
#include "tests/host_firmware/pointer.h"

namespace host {

Pointer::Pointer() {
  protocol_.Start = Operation<Call::Pointer, &Pointer::Start>;
  protocol_.Stop = Operation<Call::Pointer, &Pointer::Stop>;
  protocol_.GetPosition = Operation<Call::Pointer, &Pointer::GetPosition>;
  protocol_.GetButtonState = Operation<Call::Pointer, &Pointer::GetButtonState>;
  // Accept ignores its arguments and succeeds, so one template covers entries of different
  // signatures.
  protocol_.Update = protocol_.Release = protocol_.Service =
      Operation<Call::Pointer, &Pointer::Accept<>>;
  protocol_.SetMode = protocol_.SetSpeed = Operation<Call::Pointer, &Pointer::Accept<uint32_t>>;
  protocol_.SetClip =
      Operation<Call::Pointer, &Pointer::Accept<int32_t, int32_t, int32_t, int32_t>>;
  // Answers with a bool and not a status, so it finds its owner by itself.
  protocol_.IsBusy = IsBusy;
}

EFI_STATUS Pointer::Start() {
  started = true;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::Stop() {
  started = false;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::GetPosition(int32_t* to_x, int32_t* to_y, int32_t* to_z) const {
  *to_x = x;
  *to_y = y;
  // Only the third coordinate may be left out; the other two pointers must be valid.
  if (to_z != nullptr) *to_z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::GetButtonState(PointerButtonState* state) const {
  *state = button;
  return EFI_SUCCESS;
}

bool EFIAPI Pointer::IsBusy(POINTER_DRIVER_PROTOCOL* self) {
  return static_cast<Interface<POINTER_DRIVER_PROTOCOL, Pointer>*>(self)->owner->busy;
}

}  // namespace host
