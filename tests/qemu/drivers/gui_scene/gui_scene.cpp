// The GUI toolkit alone: a page with translucent, clipped and rotated layers, a scrolling list and
// three scripts. Enter or a click opens a dialog, F1 counts the copies made to the display, and F2
// times the moving of the focus.

#include <algorithm>
#include <array>

#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/input/focus_chain.h"
#include "gui/input/pointer_device.h"
#include "gui/scene/display_buffer.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/font_list.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/selectable_item.h"
#include "gui/widgets/vertical_list_container.h"
#include "platform/firmware/firmware_files.h"
#include "platform/hardware/hardware.h"
#include "platform/runtime/image_entry.h"
#include "protocols/font_files.h"
#include "protocols/image_resource.h"
#include "tests/support/post_task.h"
#include "uefi/graphics_output.h"
#include "uefi/simple_text_input.h"

namespace {

using gui::CLayer;
using gui::GetGuiApplication;
using gui::PropertyId;
using platform::Colour;
using platform::Rect;

constexpr int kRows = 60;
constexpr int kRowHeight = 36;
constexpr Rect kList = Rect::At(30, 110, 740, 500);
constexpr Colour kAccent = 0xFF1CECFE;
constexpr Colour kVeil = 0x28FFFFFF;
constexpr std::array<std::u16string_view, 5> kPrompts{
    u"Memory frequency", u"Частота памяти", u"内存频率", u"メモリ周波数", u"메모리 주파수"};

// The real display, with a count of the copies made to it.
struct CountingDisplay {
  static EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* /*self*/,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                               size_t source_y, size_t x, size_t y, size_t width, size_t height,
                               size_t delta) {
    auto& display = Resident<CountingDisplay>();
    ++display.copies;
    return display.real->Blt(display.real, buffer, operation, source_x, source_y, x, y, width,
                             height, delta);
  }

  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  EFI_GRAPHICS_OUTPUT_PROTOCOL counting{.Blt = Blt, .Mode = real->Mode};
  int copies = 0;
};

class Tablet final : public gui::PointerDevice {
 public:
  Tablet(int width, int height) { driver_->SetClip(driver_, 0, 0, width, height); }

  std::optional<gui::GuiPointerState> ReadPointerState() override {
    platform::Point position;
    int32_t unused = 0;
    PointerButtonState button{};
    driver_->Update(driver_);
    driver_->GetPosition(driver_, &position.x, &position.y, &unused);
    driver_->GetButtonState(driver_, &button);
    const std::pair report(position, button);
    if (std::exchange(last_, report) == report) return std::nullopt;
    tests::Say(u"pointer %d %d %d", position.x, position.y, button);
    return gui::GuiPointerState{.x = position.x,
                                .y = position.y,
                                .button1 = button == PointerButtonState::LeftDown,
                                .wheel_up = button == PointerButtonState::WheelUp,
                                .wheel_down = button == PointerButtonState::WheelDown};
  }

  POINTER_DRIVER_PROTOCOL* GetDriver() const override { return driver_; }

 private:
  POINTER_DRIVER_PROTOCOL* driver_ = Locate<POINTER_DRIVER_PROTOCOL>();
  std::pair<platform::Point, PointerButtonState> last_{};
};

CLayer& Place(CLayer& layer, const Rect& place, Colour fill = 0) {
  layer.SetPosition(place.left, place.top);
  layer.SetSize(place.Width(), place.Height());
  layer.SetFillColour(fill);
  return layer;
}

gui::CTextView& AddText(CLayer& parent, const Rect& place, int size, std::u16string_view text) {
  auto& view = parent.AddView<gui::CTextView>();
  Place(view.GetLayer(), place).SetForegroundColour(platform::kWhite);
  view.SetTextSize(size);
  view.SetText(text);
  return view;
}

template <typename Work>
uint64_t MedianMicroseconds(const Work& work) {
  std::array<uint64_t, 21> times{};
  for (size_t i = 0; i < times.size(); ++i) {
    const uint64_t start = platform::ReadTimeStampCounter();
    work(i);
    times[i] = gui::TscToNanoseconds(platform::ReadTimeStampCounter() - start) / 1000;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

class Dialog final : public gui::CView {
 public:
  Dialog(CLayer& parent, std::u16string_view text) : CView(parent) {
    Place(GetLayer(), parent.GetBounds(), 0x90000000).SetPointerTarget(true);
    CLayer& box = Place(GetLayer().AddLayer(), Rect::At(312, 300, 400, 140), 0xE0203850);
    gui::CTextView& view = AddText(box, Rect::At(0, 0, 400, 140), 26, text);
    view.SetHorizontalAlignment(gui::HorizontalAlignment::Centre);
    view.SetVerticalAlignment(gui::VerticalAlignment::Middle);
  }

  bool OnAction(EngineAction action) override {
    if (action == EngineAction::Escape) GetGuiApplication().SetModalCloseFlag();
    return true;
  }
};

class Page final : public gui::CView {
 public:
  explicit Page(CLayer& parent) : CView(parent) {
    Place(GetLayer(), parent.GetBounds());
    AddText(GetLayer(), Rect::At(30, 24, 900, 60), 36, u"Setup · Настройка · 设置 · 設定 · 설정");
    AddShapes();
    help_ = &AddText(Place(GetLayer().AddLayer(), Rect::At(30, 630, 964, 110), kVeil),
                     Rect::At(16, 12, 930, 90), 18, u"");
    AddList();
  }

  void Paint(platform::Canvas& canvas) override {
    const int height = GetLayer().GetHeight();
    for (int y = 0; y < height; ++y) {
      const auto level = static_cast<uint8_t>(70 * y / height);
      canvas.DrawRect(Rect{0, y, GetLayer().GetWidth(), y + 1},
                      {.colour = platform::Argb(0xFF, 10, 20 + level / 2, 40 + level)});
    }
  }

  bool OnAction(EngineAction /*action*/) override {
    const uint16_t key = GetGuiApplication().GetKeyRecord().scan_code;
    if (key == SCAN_F1) tests::Say(u"copies %d", Resident<CountingDisplay>().copies);
    if (key == SCAN_F2) Measure();
    if (key == SCAN_NULL) tests::Say(u"typed");
    return true;
  }

 private:
  void AddShapes() {
    CLayer& frame = Place(GetLayer().AddLayer(), Rect::At(790, 110, 204, 240), kVeil);
    frame.SetClip(true);
    CLayer& card = Place(frame.AddLayer(), Rect::At(10, 70, 260, 70), 0xC0F08040);
    AddText(card, Rect::At(12, 18, 240, 40), 24, u"clipped, 设置, наклон");
    card.SetAngle(25);

    CLayer& group = Place(GetLayer().AddLayer(), Rect::At(790, 370, 204, 240), kVeil);
    Place(group.AddLayer(), Rect::At(20, 20, 110, 110), 0x80FF0037);
    Place(group.AddLayer(), Rect::At(70, 70, 110, 110), 0x8010FF10);
    needle_ = &Place(group.AddLayer(), Rect::At(102, 118, 95, 5), kAccent);
    needle_->SetRotationCentreY(2);
  }

  void AddList() {
    auto& list = GetLayer().AddView<gui::CVerticalListContainer>();
    list.ApplyProperties(gui::PropertyList{{PropertyId::X, kList.left},
                                           {PropertyId::Y, kList.top},
                                           {PropertyId::Width, kList.Width()},
                                           {PropertyId::Height, kList.Height()},
                                           {PropertyId::Background, kVeil},
                                           {PropertyId::ListSpacing, 4}});
    for (int index = 0; index < kRows; ++index) AddRow(*list.GetContentLayer(), index);
  }

  void AddRow(CLayer& list, int index) {
    auto& row = list.AddView<gui::CRowContainer>();
    row.ApplyProperties(gui::PropertyList{{PropertyId::Width, kList.Width()},
                                          {PropertyId::Height, kRowHeight},
                                          {PropertyId::Background, 0x30000000},
                                          {PropertyId::BackgroundFocused, 0x601CECFE},
                                          {PropertyId::BackgroundHover, kVeil},
                                          {PropertyId::StartX, 12},
                                          {PropertyId::StartY, 3}});
    row.ReportTo([this, index](gui::ItemEvent& event) {
      if (event.code == gui::ItemEventCode::RowFocus && event.value.IsEmpty()) ShowHelp(index);
    });

    auto& item = row.GetContentLayer()->AddView<gui::CSelectableItem>();
    item.ApplyProperties(gui::PropertyList{{PropertyId::Width, 600},
                                           {PropertyId::Height, 30},
                                           {PropertyId::TextColour, 0xFFD0D0D0},
                                           {PropertyId::TextColourFocused, platform::kWhite}});
    item.SetText(platform::WideSPrint(u"%s %d", kPrompts[index % kPrompts.size()], index));
    item.ReportTo([&item](gui::ItemEvent& event) {
      if (event.code == gui::ItemEventCode::Commit) RunDialog(item);
    });
    item.SetState(gui::WidgetState::Normal);
    item.UpdateFocusEntry();
  }

  void ShowHelp(int row) {
    help_->SetText(platform::WideSPrint(
        u"Row %d sets how fast the memory runs, at up to 85 °C. A value that is too high makes the "
        u"system \x1b[1;31;40munstable\x1b[1;45;40m; if that happens, go back to the default. "
        u"Слишком высокое значение делает систему нестабильной. 数值过高会导致系统不稳定。",
        row));
    needle_->SetAngle(-6 * row);
    if (!measuring_) tests::Say(u"focus %d", row);
  }

  static void RunDialog(const gui::CSelectableItem& item) {
    CLayer& root = gui::GetRootView().GetLayer();
    CLayer& dialog = root.AddView<Dialog>(item.GetText()).GetLayer();
    gui::GuiAddFocusable(dialog, true);
    gui::GuiSetFocus(&dialog);
    tests::Say(u"dialog");
    GetGuiApplication().RunModalLoop();
    root.RemoveChild(dialog);
    gui::GuiSetFocus(&item.GetLayer());
  }

  void Measure() {
    const ScopedValue quiet(measuring_, true);
    const platform::Bitmap& screen = gui::GetScreenManager().GetScreenBitmap();
    const uint64_t copy = MedianMicroseconds([&](size_t /*round*/) {
      gui::GetDisplayBuffer().BlitDirtyRects(screen, std::array{screen.Bounds()});
    });
    const uint64_t move = MedianMicroseconds([](size_t round) {
      GetGuiApplication().DispatchKey({.scan_code = round % 2 == 0 ? SCAN_DOWN : SCAN_UP});
      gui::GetListenerList().DispatchPendingListeners();
      GetGuiApplication().ServeRequest(gui::GuiSignal::Repaint);
      GetGuiApplication().ServeRequest(gui::GuiSignal::Flush);
    });
    const uint64_t whole = MedianMicroseconds([](size_t /*round*/) {
      gui::GetScreenManager().InvalidateScreen();
      GetGuiApplication().ServeRequest(gui::GuiSignal::Flush);
    });
    tests::Say(u"copy %d us, focus move %d us, whole screen %d us", copy, move, whole);
  }

  gui::CTextView* help_ = nullptr;
  CLayer* needle_ = nullptr;
  bool measuring_ = false;
};

void SelectWidth1024(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  for (uint32_t mode = 0; mode < output.Mode->MaxMode; ++mode) {
    if (output.Mode->Info->HorizontalResolution != 1024) output.SetMode(&output, mode);
  }
}

void RunScene() {
  // Keeps the POST screen's key poll from taking keys away.
  const ScopedTpl only_reader(TPL_CALLBACK);
  auto& display = Resident<CountingDisplay>();
  SelectWidth1024(*display.real);
  Locate<IMAGE_RESOURCE_PROTOCOL>()->LoadPackage(&kGuiImagePackage);
  if (IsError(gui::OpenScreen(display.counting))) return;
  for (const Guid& file : {kRegularFontFile, kBoldFontFile, kCondensedFontFile}) {
    tests::Say(u"font %r",
               gui::GetFontList().Add(file, platform::ReadFvRawSection(file).value_or({})));
  }
  CLayer& root = gui::GetRootView().GetLayer();
  Tablet tablet(root.GetWidth(), root.GetHeight());
  GetGuiApplication().SetPointerDevice(&tablet);

  const uint64_t start = gui::NowMilliseconds();
  root.AddView<Page>();
  gui::GuiFocusFirst();
  const uint64_t built = gui::NowMilliseconds();
  GetGuiApplication().RunMainPass();
  tests::Say(u"built in %d ms, shown in %d ms", built - start, gui::NowMilliseconds() - built);
  GetGuiApplication().RunSetupMainLoop();
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<RunScene>(); }
