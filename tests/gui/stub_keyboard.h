#pragma once

#include <algorithm>
#include <vector>

#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"
#include "protocols/on_screen_keyboard.h"
#include "tests/host_firmware/firmware.h"

namespace tests {

// An on-screen keyboard of one colour, which shows what its host has told it. The host takes its
// devices back when the screen closes, so the stub disconnects it before it dies.
class StubKeyboard : public ON_SCREEN_KEYBOARD_PROTOCOL {
 public:
  static constexpr platform::Colour kKeyColour = 0xFF204060;

  explicit StubKeyboard(host::Firmware& firmware);
  ~StubKeyboard();

  platform::Rect bounds = platform::Rect::At(200, 400, 500, 200);
  KeyboardLayout layout = KeyboardLayout::None;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  POINTER_DRIVER_PROTOCOL* pointer = nullptr;
  int starts = 0;
  int releases = 0;
  // When filled, Draw hands this out instead of drawing into the host's buffer.
  std::vector<uint32_t> own_picture;

 private:
  template <auto kMethod, typename... Arguments>
  static EFI_STATUS EFIAPI Call(Self* self, Arguments... arguments) {
    (static_cast<StubKeyboard*>(self)->*kMethod)(arguments...);
    return EFI_SUCCESS;
  }

  void OnStart() { ++starts; }
  void OnRelease() { ++releases; }
  void OnShow() { IsShown = 1; }
  void OnHide() { IsShown = 0; }
  void OnSetLayout(KeyboardLayout wanted) { layout = wanted; }
  void OnSetPointer(POINTER_DRIVER_PROTOCOL* given) { pointer = given; }
  void OnSetOutput(EFI_GRAPHICS_OUTPUT_PROTOCOL* given, bool use) {
    output = use ? given : nullptr;
  }
  void OnGetSize(uint32_t* width, uint32_t* height) const;
  void OnSetPosition(uint32_t coordinates, int32_t y, int32_t x);
  void OnGetPosition(uint32_t coordinates, int32_t* y, int32_t* x) const;
  void OnDraw(EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);

  host::Firmware& firmware_;
};

}  // namespace tests
