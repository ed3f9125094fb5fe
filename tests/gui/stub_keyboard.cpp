#include "tests/gui/stub_keyboard.h"

#include "gui/input/on_screen_keyboard.h"

namespace tests {

StubKeyboard::StubKeyboard(host::Firmware& firmware)
    : ON_SCREEN_KEYBOARD_PROTOCOL{.Start = Call<&StubKeyboard::OnStart>,
                                  .Show = Call<&StubKeyboard::OnShow>,
                                  .Hide = Call<&StubKeyboard::OnHide>,
                                  .SetLayout = Call<&StubKeyboard::OnSetLayout>,
                                  .GetSize = Call<&StubKeyboard::OnGetSize>,
                                  .SetPosition = Call<&StubKeyboard::OnSetPosition>,
                                  .GetPosition = Call<&StubKeyboard::OnGetPosition>,
                                  .SetPointer = Call<&StubKeyboard::OnSetPointer>,
                                  .Release = Call<&StubKeyboard::OnRelease>,
                                  .SetGraphicsOutput = Call<&StubKeyboard::OnSetOutput>,
                                  .Draw = Call<&StubKeyboard::OnDraw>},
      firmware_(firmware) {
  firmware.handles().Install(kGuid, static_cast<ON_SCREEN_KEYBOARD_PROTOCOL*>(this));
}

StubKeyboard::~StubKeyboard() {
  gui::DisconnectOnScreenKeyboard();
  firmware_.handles().Remove(kGuid);
}

void StubKeyboard::OnGetSize(uint32_t* width, uint32_t* height) const {
  *width = bounds.Width();
  *height = bounds.Height();
}

void StubKeyboard::OnSetPosition(uint32_t /*coordinates*/, int32_t y, int32_t x) {
  bounds = bounds.Moved(x - bounds.left, y - bounds.top);
}

void StubKeyboard::OnGetPosition(uint32_t /*coordinates*/, int32_t* y, int32_t* x) const {
  *y = bounds.top;
  *x = bounds.left;
}

void StubKeyboard::OnDraw(EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels) {
  if (!own_picture.empty()) {
    *pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(own_picture.data());
    return;
  }
  std::fill_n(reinterpret_cast<uint32_t*>(*pixels), bounds.Width() * bounds.Height(),
              platform::WithAlpha(kKeyColour, 0));
}

}  // namespace tests
