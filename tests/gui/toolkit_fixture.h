#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/core/front_end.h"
#include "gui/input/pointer_device.h"
#include "gui/scene/layer.h"
#include "protocols/image_resource.h"
#include "tests/host_firmware/firmware.h"

namespace tests {

// An uncompressed picture file of one colour.
Bytes SolidBmp(int width, int height, platform::Colour colour);

// Has every layer of the subtree painted anew.
void InvalidateTree(gui::CLayer& layer);

// Counts what the toolkit asks of its application.
class RecordingFrontEnd : public gui::FrontEnd {
 public:
  void ShowQueuedPage() override { ++page_switch_polls; }
  void RefreshShownPageImage() override { ++image_refreshes; }
  void ShowInvalidInputPrompt() override { ++invalid_input_prompts; }
  void ShowLineLimitWarning() override { ++line_limit_warnings; }
  bool IsPopupActive() const override { return popup_active; }
  void ChooseInListPopup(uint16_t index) override { list_choice = index; }
  std::u16string EditorButtonText(bool takes_edit) const override {
    return takes_edit ? u"Take" : u"Drop";
  }

  int page_switch_polls = 0;
  int image_refreshes = 0;
  int invalid_input_prompts = 0;
  int line_limit_warnings = 0;
  bool popup_active = false;
  std::optional<uint16_t> list_choice;
};

// A toolkit with an open, empty screen, the product's fonts and pictures, a keyboard and a pointer
// (whose cursor is hidden), on virtual time. The test runs the passes itself: each input below is
// followed by enough of them to show its effect, but animations and timers need RunFor or Settle.
// Input for a modal loop must be on its way before the loop starts:
// firmware_.keyboard().QueueAfter(...).
class ToolkitTest : public ::testing::Test {
 protected:
  explicit ToolkitTest(host::Display::Size screen = {1024, 768});
  ~ToolkitTest() override;

  // Starts a new session, as at a later entry into setup. All layers are gone.
  void Reopen(host::Display::Size screen);

  // The page-root layer.
  static gui::CLayer& Root();
  // A plain layer; with a colour, filled.
  static gui::CLayer& AddBox(gui::CLayer& parent, int x, int y, int width, int height,
                             platform::Colour fill = 0);

  // Puts a picture file into the GUI image package, in place of any that it has.
  void AddImage(uint16_t id, Bytes file) { images_[id] = std::move(file); }

  void Pass();
  // Enough passes for any change to reach the display.
  void Draw();
  void RunFor(uint64_t milliseconds);
  // Until no animation runs.
  void Settle();

  void Press(host::Key key);
  void Type(std::u16string_view text);

  void MovePointer(int x, int y);
  void PointerDown(PointerButtonState button = PointerButtonState::LeftDown);
  void PointerUp();
  void Click(int x, int y);
  // In its middle.
  void Click(const gui::CLayer& layer);
  // In equal steps, 10 ms apart.
  void Drag(platform::Point from, platform::Point to, int steps = 1);
  void Wheel(PointerButtonState direction);

  // These draw first, and look at the display. Colours are 0xFFRRGGBB.
  platform::Colour ColourAt(int x, int y);
  int CountPixels(const platform::Rect& area, platform::Colour colour);
  std::vector<uint32_t> Screenshot();
  // As build/pictures/<name>.png, for a person to look at.
  void SavePicture(const std::string& name);

  // The display is what repainting everything from nothing gives.
  void ExpectNoStalePixels();

  host::Firmware firmware_;
  RecordingFrontEnd front_end_;

 private:
  // Reports changes of the host firmware's pointer.
  class Mouse : public gui::PointerDevice {
   public:
    explicit Mouse(host::Pointer& pointer) : pointer_(pointer) {}
    std::optional<gui::GuiPointerState> ReadPointerState() override;
    POINTER_DRIVER_PROTOCOL* GetDriver() const override { return pointer_.protocol(); }

   private:
    host::Pointer& pointer_;
    platform::Point last_position_;
    PointerButtonState last_button_ = PointerButtonState::None;
  };

  static EFI_STATUS EFIAPI GetImage(const Guid* package, uint16_t id, const void** data,
                                    size_t* size);
  static EFI_STATUS EFIAPI GetIndexedImage(const Guid* package, uint16_t id, uint16_t kind,
                                           uint16_t index, const void** data, size_t* size);
  void Open(host::Display::Size screen);

  Mouse mouse_{firmware_.pointer()};
  host::Interface<IMAGE_RESOURCE_PROTOCOL, ToolkitTest> image_protocol_{this};
  IMAGE_RESOURCE_PROTOCOL* board_images_ = nullptr;
  std::map<uint16_t, Bytes> images_;
};

}  // namespace tests
