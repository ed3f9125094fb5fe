#include "tests/gui/toolkit_fixture.h"

#include <sys/stat.h>

#include "board/images/image_resources.h"
#include "gui/core/animation.h"
#include "gui/core/application.h"
#include "gui/input/on_screen_keyboard.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/font_list.h"
#include "protocols/font_files.h"
#include "tests/support/paths.h"

namespace tests {
namespace {

constexpr uint64_t kFrameMilliseconds = 10;
constexpr int kMaxSettlingFrames = 1000;

void LoadFont(const Guid& file, const std::string& path) {
  ASSERT_EQ(gui::GetFontList().Add(file, *PoolBuffer::CopyOf(ReadWholeFile(BuildPath(path)))),
            EFI_SUCCESS);
}

}  // namespace

void InvalidateTree(gui::CLayer& layer) {
  layer.Invalidate();
  for (gui::CLayer& child : layer.Children()) InvalidateTree(child);
}

Bytes SolidBmp(int width, int height, platform::Colour colour) {
  constexpr uint32_t kHeadersSize = 54;
  const uint32_t pixels = width * height;
  std::vector<uint32_t> words{kHeadersSize + 4 * pixels, 0, kHeadersSize, 40};
  words.insert(words.end(), {static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
  words.insert(words.end(), {32 << 16 | 1, 0, 4 * pixels, 0, 0, 0, 0});
  words.insert(words.end(), pixels, colour);
  Bytes file = Copy(ElementBytes(words));
  file.insert(file.begin(), {'B', 'M'});
  return file;
}

ToolkitTest::ToolkitTest(host::Display::Size screen) {
  firmware_.AddVolume().AddSection(kGuiImagePackage, EFI_SECTION_RAW,
                                   ReadWholeFile(BuildPath("resources/images.bin")));
  EXPECT_EQ(board::StartImageResources(), EFI_SUCCESS);
  board_images_ = Locate<IMAGE_RESOURCE_PROTOCOL>();
  EXPECT_EQ(board_images_->LoadPackage(&kGuiImagePackage), EFI_SUCCESS);
  firmware_.handles().Remove(IMAGE_RESOURCE_PROTOCOL::kGuid);
  image_protocol_.GetImage = GetImage;
  image_protocol_.GetIndexedImage = GetIndexedImage;
  firmware_.handles().Install(image_protocol_.get());
  Open(screen);
}

ToolkitTest::~ToolkitTest() { gui::CloseScreen(); }

void ToolkitTest::Reopen(host::Display::Size screen) {
  gui::CloseScreen();
  Open(screen);
}

void ToolkitTest::Open(host::Display::Size screen) {
  firmware_.display().SetModes({screen});
  gui::GetGuiApplication().SetFrontEnd(&front_end_);
  gui::GetGuiApplication().SetPointerDevice(&mouse_);
  ASSERT_EQ(gui::OpenScreen(*firmware_.display().protocol()), EFI_SUCCESS);
  // It would be in the way of the pixels that tests look at.
  gui::GetRootView().GetCursorLayer().SetVisible(false);
  LoadFont(kRegularFontFile, "resources/regular.ttf");
  LoadFont(kBoldFontFile, "resources/bold.ttf");
  LoadFont(kCondensedFontFile, "resources/condensed.ttf");
}

gui::CLayer& ToolkitTest::Root() { return gui::GetRootView().GetLayer(); }

gui::CLayer& ToolkitTest::AddBox(gui::CLayer& parent, int x, int y, int width, int height,
                                 platform::Colour fill) {
  gui::CLayer& layer = parent.AddLayer();
  layer.SetPosition(x, y);
  layer.SetSize(width, height);
  if (fill != 0) layer.SetFillColour(fill);
  return layer;
}

void ToolkitTest::Pass() { gui::GetGuiApplication().RunMainPass(); }

void ToolkitTest::Draw() {
  Pass();
  Pass();
}

void ToolkitTest::RunFor(uint64_t milliseconds) {
  host::Scheduler& clock = firmware_.scheduler();
  const uint64_t end = clock.now() + milliseconds * host::Scheduler::kMillisecond;
  while (clock.now() < end) {
    clock.Advance(std::min(end - clock.now(), kFrameMilliseconds * host::Scheduler::kMillisecond));
    Pass();
  }
}

void ToolkitTest::Settle() {
  Draw();
  for (int frame = 0; gui::GetAnimationManager().IsActive(); ++frame) {
    ASSERT_LT(frame, kMaxSettlingFrames) << "an animation does not end";
    RunFor(kFrameMilliseconds);
  }
  Draw();
}

void ToolkitTest::Press(host::Key key) {
  firmware_.keyboard().Queue(key);
  Draw();
}

void ToolkitTest::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

void ToolkitTest::MovePointer(int x, int y) {
  firmware_.pointer().x = x;
  firmware_.pointer().y = y;
  Draw();
}

void ToolkitTest::PointerDown(PointerButtonState button) {
  firmware_.pointer().button = button;
  Draw();
}

void ToolkitTest::PointerUp() { PointerDown(PointerButtonState::None); }

void ToolkitTest::Click(int x, int y) {
  MovePointer(x, y);
  PointerDown();
  PointerUp();
}

void ToolkitTest::Click(const gui::CLayer& layer) {
  Click(layer.GetAbsoluteX() + layer.GetWidth() / 2, layer.GetAbsoluteY() + layer.GetHeight() / 2);
}

void ToolkitTest::Drag(platform::Point from, platform::Point to, int steps) {
  MovePointer(from.x, from.y);
  PointerDown();
  for (int step = 1; step <= steps; ++step) {
    RunFor(kFrameMilliseconds);
    MovePointer(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps);
  }
  PointerUp();
}

void ToolkitTest::Wheel(PointerButtonState direction) {
  PointerDown(direction);
  PointerUp();
}

platform::Colour ToolkitTest::ColourAt(int x, int y) {
  Draw();
  return platform::WithAlpha(firmware_.display().Pixel(x, y), platform::kOpaque);
}

int ToolkitTest::CountPixels(const platform::Rect& area, platform::Colour colour) {
  Draw();
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      count += firmware_.display().Pixel(x, y) == platform::WithAlpha(colour, 0) ? 1 : 0;
    }
  }
  return count;
}

std::vector<uint32_t> ToolkitTest::Screenshot() {
  Draw();
  return firmware_.display().pixels();
}

void ToolkitTest::SavePicture(const std::string& name) {
  Draw();
  mkdir(BuildPath("pictures").c_str(), ACCESSPERMS);
  firmware_.display().SavePng(BuildPath("pictures/" + name + ".png"));
}

void ToolkitTest::ExpectNoStalePixels() {
  const std::vector<uint32_t> shown = Screenshot();
  InvalidateTree(*gui::GetScreenManager().GetScreenLayer());
  gui::GetScreenManager().InvalidateScreen();
  gui::GetScreenManager().Flush();
  EXPECT_TRUE(shown == firmware_.display().pixels()) << "a full repaint gives another picture";
}

std::optional<gui::GuiPointerState> ToolkitTest::Mouse::ReadPointerState() {
  const platform::Point position{pointer_.x, pointer_.y};
  const PointerButtonState button = gui::OnScreenKeyboardHitTest(position.x, position.y)
                                        ? PointerButtonState::None
                                        : pointer_.button;
  if (position == last_position_ && button == last_button_) return std::nullopt;
  last_position_ = position;
  last_button_ = button;
  return gui::GuiPointerState{.x = position.x,
                              .y = position.y,
                              .button1 = button == PointerButtonState::LeftDown,
                              .button2 = button == PointerButtonState::RightDown,
                              .button3 = button == PointerButtonState::ThirdDown,
                              .wheel_up = button == PointerButtonState::WheelUp,
                              .wheel_down = button == PointerButtonState::WheelDown};
}

EFI_STATUS ToolkitTest::GetImage(const Guid* package, uint16_t id, const void** data,
                                 size_t* size) {
  const ToolkitTest& test =
      *static_cast<decltype(image_protocol_)*>(Locate<IMAGE_RESOURCE_PROTOCOL>())->owner;
  const auto found = test.images_.find(id);
  if (found == test.images_.end()) return test.board_images_->GetImage(package, id, data, size);
  *data = found->second.data();
  *size = found->second.size();
  return EFI_SUCCESS;
}

EFI_STATUS ToolkitTest::GetIndexedImage(const Guid* package, uint16_t id, uint16_t /*kind*/,
                                        uint16_t /*index*/, const void** data, size_t* size) {
  return GetImage(package, id, data, size);
}

}  // namespace tests
