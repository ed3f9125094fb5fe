#include "gui/input/on_screen_keyboard.h"

#include "frontend/input/pointer_reader.h"
#include "tests/gui/stub_keyboard.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {
namespace {

using gui::KeyboardKind;
using platform::Colour;
using platform::Rect;

constexpr Colour kPage = 0xFF101010;
constexpr Colour kFrame = 0xFFF08040;
constexpr Colour kKeys = StubKeyboard::kKeyColour;

class OnScreenKeyboard : public ToolkitTest {
 protected:
  OnScreenKeyboard() { AddBox(Root(), 0, 0, 1024, 768, kPage); }

  EFI_STATUS Blt(std::vector<uint32_t>& buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                 platform::Point source, platform::Point destination, int size, size_t delta = 0) {
    return keyboard_.output->Blt(
        keyboard_.output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer.data()),
        operation, source.x, source.y, destination.x, destination.y, size, size, delta);
  }

  StubKeyboard keyboard_{firmware_};
};

TEST_F(OnScreenKeyboard, ComesAndGoesWithAFieldUnlessItIsToggledOn) {
  ASSERT_EQ(gui::ShowOnScreenKeyboard(KeyboardKind::Decimal), EFI_SUCCESS);
  EXPECT_EQ(keyboard_.layout, KeyboardLayout::Digits);
  EXPECT_EQ(CountPixels(keyboard_.bounds, kKeys), 500 * 200);
  EXPECT_EQ(CountPixels({0, 0, 1024, 768}, kFrame), 504 * 242 - 500 * 200);
  gui::HideOnScreenKeyboard();
  EXPECT_EQ(keyboard_.layout, KeyboardLayout::None);
  EXPECT_EQ(ColourAt(300, 500), kPage);

  keyboard_.own_picture.assign(500 * 200, 0x123456);
  gui::ToggleOnScreenKeyboard();
  gui::ShowOnScreenKeyboard(KeyboardKind::Hexadecimal);
  EXPECT_EQ(keyboard_.layout, KeyboardLayout::Full);
  gui::HideOnScreenKeyboard();
  EXPECT_EQ(ColourAt(300, 500), 0xFF123456);
  gui::ToggleOnScreenKeyboard();
  EXPECT_FALSE(gui::IsOnScreenKeyboardShown());
  EXPECT_EQ(keyboard_.starts, 1);

  Reopen({1024, 768});
  EXPECT_EQ(keyboard_.releases, 1);
  EXPECT_EQ(keyboard_.output, nullptr);
  firmware_.handles().Remove(StubKeyboard::kGuid);
  EXPECT_EQ(gui::ToggleOnScreenKeyboard(), EFI_NOT_FOUND);
  gui::HideOnScreenKeyboard();
  EXPECT_FALSE(gui::OnScreenKeyboardHitTest(300, 500));
}

TEST_F(OnScreenKeyboard, TakesThePressesOnItsKeysFromThePointerReader) {
  frontend::PointerReader reader(*firmware_.pointer().protocol(), 1024, 768);
  ASSERT_EQ(gui::ShowOnScreenKeyboard(KeyboardKind::Decimal), EFI_SUCCESS);
  host::Pointer& pointer = firmware_.pointer();
  pointer.button = PointerButtonState::LeftDown;
  const auto pressed = [&](int x, int y) {
    pointer.x = x, pointer.y = y;
    const auto state = reader.ReadPointerState();
    return state && state->button1;
  };
  EXPECT_FALSE(pressed(300, 500)) << "on the keys";
  EXPECT_TRUE(pressed(100, 100)) << "beside the keyboard";
  gui::HideOnScreenKeyboard();
  EXPECT_TRUE(pressed(300, 500)) << "where the keys were";
}

TEST_F(OnScreenKeyboard, HasThePointerOnlyStrictlyInsideItsKeys) {
  gui::ToggleOnScreenKeyboard();
  MovePointer(200, 500);
  EXPECT_EQ(keyboard_.pointer, nullptr);
  MovePointer(201, 500);
  PointerDown();
  POINTER_DRIVER_PROTOCOL* pointer = keyboard_.pointer;
  ASSERT_NE(pointer, nullptr);

  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  PointerButtonState button{};
  EXPECT_EQ(pointer->Update(pointer), EFI_SUCCESS);
  EXPECT_EQ(pointer->GetPosition(pointer, &x, &y, &z), EFI_SUCCESS);
  EXPECT_EQ(x, 201);
  EXPECT_EQ(pointer->GetButtonState(pointer, &button), EFI_SUCCESS);
  EXPECT_EQ(button, PointerButtonState::LeftDown);

  firmware_.pointer().x = 700;
  EXPECT_EQ(pointer->GetPosition(pointer, &x, &y, &z), EFI_NOT_READY);
  EXPECT_EQ(x + y, 0);
  EXPECT_EQ(pointer->GetButtonState(pointer, &button), EFI_NOT_READY);
  EXPECT_EQ(button, PointerButtonState::None);
  gui::ToggleOnScreenKeyboard();
  EXPECT_EQ(pointer->GetPosition(pointer, &x, &y, &z), EFI_UNSUPPORTED);
}

TEST_F(OnScreenKeyboard, ItsDrawingLandsInTheWindowAndNeverOutsideIt) {
  ASSERT_EQ(gui::ConnectOnScreenKeyboard(), EFI_SUCCESS);
  std::vector<uint32_t> white(20 * 20, 0xFFFFFF);
  Blt(white, EfiBltBufferToVideo, {}, {300, 500}, 20);
  EXPECT_EQ(front_end_.image_refreshes, 1);
  EXPECT_EQ(CountPixels(keyboard_.bounds, platform::kBlack), 500 * 200 - 400);

  gui::ToggleOnScreenKeyboard();
  for (const platform::Point at : {platform::Point{190, 395}, {695, 590}, {0, 0}, {-5, 1 << 30}}) {
    EXPECT_EQ(Blt(white, EfiBltBufferToVideo, {}, at, 20), EFI_SUCCESS);
  }
  EXPECT_EQ(CountPixels({0, 0, 1024, 768}, platform::kWhite), 10 * 15 + 5 * 10);

  // Two by two pixels, half of them left of the keyboard, into the middle of a wider buffer.
  std::vector<uint32_t> read(4 * 3, 1);
  Blt(read, EfiBltVideoToBltBuffer, {199, 414}, {1, 1}, 2, 4 * sizeof(uint32_t));
  EXPECT_EQ(read, std::vector<uint32_t>({1, 1, 1, 1, 1, 1, platform::kWhite, 1, 1, 1, kKeys, 1}));

  keyboard_.output->Blt(keyboard_.output, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(ColourAt(300, 500), kPage);
}

TEST_F(OnScreenKeyboard, IsDraggedByItsFrameOnlyAndStaysOnTheScreen) {
  gui::ToggleOnScreenKeyboard();
  Drag({300, 500}, {350, 450}, 2);
  EXPECT_EQ(keyboard_.bounds, Rect::At(200, 400, 500, 200));

  // The first step passes over where the keyboard still believes it is.
  MovePointer(300, 380);
  PointerDown();
  EXPECT_TRUE(gui::IsOnScreenKeyboardPressed());
  MovePointer(400, 450);
  MovePointer(900, 280);
  PointerUp();
  EXPECT_EQ(keyboard_.bounds, Rect::At(1024 - 502, 300, 500, 200));
  MovePointer(10, 10);
  EXPECT_EQ(CountPixels(keyboard_.bounds, kKeys), 500 * 200);
}

}  // namespace
}  // namespace tests
