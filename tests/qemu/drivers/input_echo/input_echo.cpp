// Logs what arrives through the key-code and pointer protocols.

#include <array>

#include "platform/firmware/keyboard.h"
#include "platform/runtime/image_entry.h"
#include "protocols/pointer_driver.h"
#include "tests/support/post_task.h"
#include "uefi/graphics_output.h"

namespace {

void Echo() {
  // Keeps the POST screen's key poll from taking keys away.
  const ScopedTpl only_reader(TPL_CALLBACK);
  auto* pointer = Locate<POINTER_DRIVER_PROTOCOL>();
  const auto* screen = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Mode->Info;
  pointer->SetClip(pointer, 0, 0, screen->HorizontalResolution, screen->VerticalResolution);
  tests::Say(u"listening");

  std::array<int32_t, 3> last{};
  for (;;) {
    if (const auto key = platform::ReadKeyCode()) {
      tests::Say(u"key %x %x shift %x", key->scan_code, key->character, key->shift_state & 0xFF);
    }
    int32_t x = 0;
    int32_t y = 0;
    PointerButtonState buttons{};
    pointer->Update(pointer);
    pointer->GetPosition(pointer, &x, &y, nullptr);
    pointer->GetButtonState(pointer, &buttons);
    const std::array<int32_t, 3> now{x, y, static_cast<int32_t>(buttons)};
    if (std::exchange(last, now) != now) tests::Say(u"pointer %d %d buttons %d", x, y, buttons);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Echo>(); }
