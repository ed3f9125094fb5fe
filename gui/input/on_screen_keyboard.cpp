#include "gui/input/on_screen_keyboard.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/resident.h"
#include "base/services.h"
#include "gui/core/application.h"
#include "gui/core/front_end.h"
#include "gui/input/pointer_device.h"
#include "gui/scene/display_buffer.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/keyboard_window.h"

namespace gui {
namespace {

using platform::Bitmap;
using platform::Pixel;
using platform::Rect;
using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;
using Output = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using Pointer = POINTER_DRIVER_PROTOCOL;

struct KeyboardHost {
  // All of these are set while the keyboard is connected; the pointers only if there is one.
  ON_SCREEN_KEYBOARD_PROTOCOL* keyboard = nullptr;
  WeakRef<CKeyboardWindow> window;
  Output* real_output = nullptr;
  Output output{};
  Pointer* real_pointer = nullptr;
  Pointer pointer{};

  bool toggled_on = false;
  bool shown_for_field = false;
};

KeyboardHost& Host() { return Resident<KeyboardHost>(); }

Pointer* FilteredPointer() { return Host().real_pointer != nullptr ? &Host().pointer : nullptr; }

bool IsOverKeys(int x, int y) {
  const KeyboardHost& host = Host();
  if (!IsOnScreenKeyboardShown() || (host.window && host.window->IsMoving())) return false;
  const Rect keys = GetKeyboardBounds(*host.keyboard);
  return x > keys.left && x < keys.right && y > keys.top && y < keys.bottom;
}

// ---- The substitute devices ----

// The real device must be handed its own interface, not the copy.
template <auto kDevice, auto kOperation, typename Return, typename Self, typename... Arguments>
Return EFIAPI Forward(Self* /*copy*/, Arguments... arguments) {
  Self* device = Host().*kDevice;
  return (device->*kOperation)(device, arguments...);
}

template <auto... kOperations>
void ForwardToRealPointer(Pointer& copy) {
  ((copy.*kOperations = Forward<&KeyboardHost::real_pointer, kOperations>), ...);
}

EFI_STATUS EFIAPI GetFilteredPosition(Pointer* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  if (!IsOnScreenKeyboardShown()) return EFI_UNSUPPORTED;
  Pointer* real = Host().real_pointer;
  if (!IsError(real->GetPosition(real, x, y, z)) && IsOverKeys(*x, *y)) return EFI_SUCCESS;
  *x = *y = *z = 0;
  return EFI_NOT_READY;
}

EFI_STATUS EFIAPI GetFilteredButtonState(Pointer* self, PointerButtonState* state) {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  *state = PointerButtonState::None;
  TRY(GetFilteredPosition(self, &x, &y, &z));
  return Host().real_pointer->GetButtonState(Host().real_pointer, state);
}

// A block in the keyboard driver's buffer, and the place on the screen that it stands for.
struct Block {
  // Calls `copy(buffer row, picture row, bytes)` for as much of the block as lies on the picture.
  template <typename Picture, typename Copy>
  void ForEachRow(Picture& picture, const Rect& keys, const Copy& copy) const {
    const Rect shown = picture.Bounds().Moved(keys.left, keys.top).Intersection(screen);
    if (shown.IsEmpty()) return;
    for (int y = shown.top; y < shown.bottom; ++y) {
      copy(first_pixel + stride * (y - screen.top) + sizeof(Pixel) * (shown.left - screen.left),
           picture.Row(y - keys.top) + (shown.left - keys.left), sizeof(Pixel) * shown.Width());
    }
  }

  uint8_t* first_pixel;
  size_t stride;
  Rect screen;
};

void ReadFromWindow(const CKeyboardWindow& window, const Block& block) {
  if (const Bitmap* picture = window.GetPicture()) {
    block.ForEachRow(*picture, GetKeyboardBounds(*Host().keyboard),
                     [](uint8_t* to, const Pixel* from, size_t n) { std::memcpy(to, from, n); });
  }
}

void DrawInWindow(CKeyboardWindow& window, Block block) {
  window.GetLayer().SetVisible(true);
  const Rect keys = GetKeyboardBounds(*Host().keyboard);
  Bitmap picture = Bitmap::Create(keys.Width(), keys.Height()).value_or({});
  const Bitmap* shown = window.GetPicture();
  bool starts_blank = false;
  if (block.screen.Width() == keys.Width() && block.screen.Height() == keys.Height()) {
    block.screen = keys;
  } else if (shown != nullptr && shown->Bounds() == picture.Bounds()) {
    picture.CopyPixelsFrom(ElementBytes(shown->Pixels()));
  } else {
    starts_blank = true;
  }
  block.ForEachRow(picture, keys,
                   [](const uint8_t* from, Pixel* to, size_t n) { std::memcpy(to, from, n); });
  window.Update(std::move(picture));
  if (starts_blank) GetFrontEnd().RefreshShownPageImage();
}

EFI_STATUS EFIAPI OnScreenKeyboardBlt(Output* /*self*/, BltPixel* buffer,
                                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                                      size_t source_y, size_t destination_x, size_t destination_y,
                                      size_t width, size_t height, size_t delta) {
  CKeyboardWindow* window = Host().window.get();
  if (window == nullptr) return EFI_NOT_FOUND;
  if (buffer == nullptr) {
    if (operation == EfiBltBufferToVideo) window->GetLayer().SetVisible(false);
    return EFI_SUCCESS;
  }
  // No screen is that large, so nothing of such a block can lie on the keyboard.
  if (std::max({source_x, source_y, destination_x, destination_y, width, height}) >
      Bitmap::kMaxSide) {
    return EFI_SUCCESS;
  }

  const size_t stride = delta != 0 ? delta : width * sizeof(Pixel);
  const auto block = [&](size_t buffer_x, size_t buffer_y, size_t screen_x, size_t screen_y) {
    return Block{reinterpret_cast<uint8_t*>(buffer + buffer_x) + stride * buffer_y, stride,
                 Rect::At(static_cast<int>(screen_x), static_cast<int>(screen_y),
                          static_cast<int>(width), static_cast<int>(height))};
  };
  if (operation == EfiBltVideoToBltBuffer) {
    ReadFromWindow(*window, block(destination_x, destination_y, source_x, source_y));
  } else if (operation == EfiBltBufferToVideo) {
    DrawInWindow(*window, block(source_x, source_y, destination_x, destination_y));
  }
  return EFI_SUCCESS;
}

void BuildSubstitutes(KeyboardHost& host) {
  host.real_output = GetDisplayBuffer().GetGraphicsOutput();
  host.output.QueryMode = Forward<&KeyboardHost::real_output, &Output::QueryMode>;
  host.output.SetMode = Forward<&KeyboardHost::real_output, &Output::SetMode>;
  host.output.Blt = OnScreenKeyboardBlt;
  host.output.Mode = host.real_output->Mode;

  const PointerDevice* device = GetGuiApplication().GetPointerDevice();
  host.real_pointer = device != nullptr ? device->GetDriver() : nullptr;
  if (host.real_pointer == nullptr) return;
  host.pointer = *host.real_pointer;
  ForwardToRealPointer<&Pointer::Update, &Pointer::SetClip, &Pointer::Start, &Pointer::Stop,
                       &Pointer::SetMode, &Pointer::Release, &Pointer::SetSpeed, &Pointer::IsBusy,
                       &Pointer::Service>(host.pointer);
  host.pointer.GetPosition = GetFilteredPosition;
  host.pointer.GetButtonState = GetFilteredButtonState;
}

// ---- The window ----

void ShowWindow(const KeyboardHost& host) {
  host.keyboard->Show(host.keyboard);
  host.window->GetLayer().SetVisible(true);
  host.window->Redraw();
  host.window->GetLayer().BringToFront();
}

void HideWindow(const KeyboardHost& host) {
  host.keyboard->Hide(host.keyboard);
  if (host.window) host.window->GetLayer().SendToBack();
}

}  // namespace

EFI_STATUS ConnectOnScreenKeyboard() {
  KeyboardHost& host = Host();
  auto* keyboard =
      host.keyboard != nullptr ? host.keyboard : TRY(Require<ON_SCREEN_KEYBOARD_PROTOCOL>());
  if (!IsScreenOpen()) return EFI_NOT_FOUND;
  if (host.keyboard == nullptr) {
    host.keyboard = keyboard;
    BuildSubstitutes(host);
    keyboard->SetPointer(keyboard, FilteredPointer());
    keyboard->SetGraphicsOutput(keyboard, &host.output, true);
    keyboard->Start(keyboard);
  }
  if (!host.window) {
    host.window = &GetRootView().GetLayer().AddView<CKeyboardWindow>(*keyboard);
    GetRootView().GetCursorLayer().BringToFront();
  }
  return EFI_SUCCESS;
}

void DisconnectOnScreenKeyboard() {
  KeyboardHost& host = Host();
  auto* keyboard = host.keyboard;
  if (keyboard == nullptr) return;
  keyboard->Hide(keyboard);
  keyboard->Release(keyboard);
  keyboard->SetPointer(keyboard, nullptr);
  keyboard->SetGraphicsOutput(keyboard, nullptr, false);
  if (host.window) host.window->GetLayer().GetParent()->RemoveChild(host.window->GetLayer());
  host = {};
}

EFI_STATUS ToggleOnScreenKeyboard() {
  TRY(ConnectOnScreenKeyboard());
  KeyboardHost& host = Host();
  host.toggled_on = !IsOnScreenKeyboardShown();
  if (host.toggled_on) {
    host.shown_for_field = false;
    ShowWindow(host);
  } else {
    HideWindow(host);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ShowOnScreenKeyboard(KeyboardKind kind) {
  TRY(ConnectOnScreenKeyboard());
  KeyboardHost& host = Host();
  if (kind != KeyboardKind::Unchanged) {
    host.keyboard->SetLayout(host.keyboard, kind == KeyboardKind::Decimal ? KeyboardLayout::Digits
                                                                          : KeyboardLayout::Full);
  }
  if (host.toggled_on) {
    RaiseOnScreenKeyboard();
    host.shown_for_field = false;
  } else if (!IsOnScreenKeyboardShown()) {
    ShowWindow(host);
    host.shown_for_field = true;
  }
  return EFI_SUCCESS;
}

void HideOnScreenKeyboard() {
  KeyboardHost& host = Host();
  if (host.keyboard == nullptr) return;
  if (std::exchange(host.shown_for_field, false)) HideWindow(host);
  host.keyboard->SetLayout(host.keyboard, KeyboardLayout::None);
}

bool IsOnScreenKeyboardShown() {
  return Host().keyboard != nullptr && Host().keyboard->IsShown != 0;
}

bool IsOnScreenKeyboardPressed() { return Host().window && Host().window->IsPressed(); }

void RaiseOnScreenKeyboard() {
  if (Host().window) Host().window->GetLayer().BringToFront();
}

bool OnScreenKeyboardHitTest(int x, int y) {
  auto* keyboard = Host().keyboard;
  if (keyboard == nullptr) return false;
  const bool hit = IsOverKeys(x, y);
  keyboard->SetPointer(keyboard, hit ? FilteredPointer() : nullptr);
  return hit;
}

}  // namespace gui
