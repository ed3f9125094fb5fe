// Times the building of long lists, and single frames of the containers' animations.

#include <algorithm>
#include <vector>

#include "gui/core/animation.h"
#include "gui/core/application.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/display_buffer.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/selectable_item.h"
#include "gui/widgets/vertical_list_container.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/measuring.h"

namespace {

using enum gui::PropertyId;
using gui::CLayer;
using gui::PropertyList;
using tests::Ticks;

// Between frames, so that each has something to move.
constexpr size_t kPauseMicroseconds = 10'000;

CLayer& Root() { return gui::GetRootView().GetLayer(); }

void Frame() {
  gui::GetListenerList().DispatchPendingListeners();
  for (const auto signal :
       {gui::GuiSignal::Animate, gui::GuiSignal::Repaint, gui::GuiSignal::Flush}) {
    gui::GetGuiApplication().ServeRequest(signal);
  }
}

// As the front end does it: all widgets first, then all properties, then all values.
void FillList(gui::CVerticalListContainer& list, size_t count) {
  const PropertyList row_look{
      {Width, 740}, {AutoHeight, true}, {StartY, 6}, {BackgroundFocused, 0x601CECFE}};
  const PropertyList cell_look{
      {Width, 360}, {AutoHeight, true}, {TextSize, 16}, {TextColour, platform::kWhite}};
  const CLayer::LayoutPause pause(list.GetContentLayer());
  std::vector<gui::CRowContainer*> rows;
  std::vector<gui::CSelectableItem*> cells;
  for (size_t i = 0; i < count; ++i) {
    rows.push_back(&list.GetContentLayer()->AddView<gui::CRowContainer>());
    for (int column = 0; column < 2; ++column) {
      cells.push_back(&rows.back()->GetContentLayer()->AddView<gui::CSelectableItem>());
    }
  }
  for (auto* row : rows) row->ApplyProperties(row_look);
  for (auto* cell : cells) cell->ApplyProperties(cell_look);
  for (auto* cell : cells) {
    cell->SetText(u"Memory frequency and timing mode");
    cell->SetState(gui::WidgetState::Normal);
  }
  for (auto* row : rows) row->SetState(gui::WidgetState::Normal);
  cells.front()->UpdateFocusEntry();
  cells.back()->UpdateFocusEntry();
}

gui::CPageContainer& BuildPage(size_t rows) {
  auto& page = Root().AddView<gui::CPageContainer>();
  page.ApplyProperties(
      PropertyList{{Y, 130}, {Width, 780}, {Height, 560}, {Background, 0x40000000}});
  auto& list = page.GetContentLayer()->AddView<gui::CVerticalListContainer>();
  list.ApplyProperties(PropertyList{{X, 10}, {Width, 760}, {Height, 560}});
  FillList(list, rows);
  gui::GetListenerList().DispatchPendingListeners();
  return page;
}

void TimeBuilding(const char* name, size_t rows) {
  uint64_t best = UINT64_MAX;
  for (int run = 0; run < 3; ++run) {
    gui::CPageContainer* page = nullptr;
    best = std::min(best, Ticks([&] { page = &BuildPage(rows); }));
    Root().RemoveChild(page->GetLayer());
    gui::GetScreenManager().DestroyRemovedLayers();
  }
  tests::SayTicks(name, best);
}

// A slow frame, but not the slowest, which a busy host decides: three quarters are faster.
void TimeFrames(const char* name) {
  std::vector<uint64_t> frames;
  while (gui::GetAnimationManager().IsActive()) {
    Boot().Stall(kPauseMicroseconds);
    frames.push_back(Ticks(Frame));
  }
  std::sort(frames.begin(), frames.end());
  tests::SayTicks(name, frames[frames.size() * 3 / 4]);
}

void Measure() {
  const ScopedTpl only_painter(TPL_CALLBACK);
  if (IsError(gui::OpenScreen(tests::DisplayAt1024x768()))) return;
  Root().SetFillColour(0xFF102038);
  Frame();
  const platform::Bitmap& screen = gui::GetScreenManager().GetScreenBitmap();
  tests::TimeBestOf(
      "blt", [&] { gui::GetDisplayBuffer().BlitDirtyRects(screen, std::array{screen.Bounds()}); });

  TimeBuilding("build-50", 50);
  TimeBuilding("build-400", 400);

  gui::CPageContainer& leaving = BuildPage(100);
  gui::GuiFocusFirst();
  Frame();
  gui::GetFocusChain().OnKeyAction(EngineAction::End);
  TimeFrames("scroll-frame");

  BuildPage(100).StartSlide(gui::PageSlide::SlideIn);
  leaving.StartSlide(gui::PageSlide::FadeOut);
  TimeFrames("page-switch-frame");
  tests::Say(u"measured");
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Measure>(); }
