#include "gui/widgets/reorder_panel.h"

#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"
#include "gui/widgets/navigation.h"

namespace gui {
namespace {

bool FocusChainEntry(FocusQuery query) {
  CLayer* entry = GetFocusChain().Query(query);
  GuiSetFocus(entry);
  return entry != nullptr;
}

}  // namespace

CReorderPanel::CReorderPanel(CLayer& parent)
    : CWidget(parent), area_(GetPaddedLayer().AddView<CReorderArea>([this] {
        GetFocusChain().ReorderRun(area_.GetItemsAlongAxis());
      })) {
  area_.GetLayer().SetLayout(layout_);
}

void CReorderPanel::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const LayoutMetrics& metrics = GetStyle().metrics;
  const platform::Point start{ScaledX(metrics.start.x), ScaledY(metrics.start.y)};
  layout_->SetStart(start);
  layout_->SetSpacing({ScaledX(metrics.spacing.x), ScaledY(metrics.spacing.y)});
  area_.SetRules({.axis = Axis::Horizontal, .moves_across = true, .margin = start});
  area_.GetLayer().Layout();
}

bool CReorderPanel::OnAction(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Up:
      return FocusChainEntry(FocusQuery::EarlierEnabled);
    case EngineAction::Right:
    case EngineAction::Down:
      return FocusChainEntry(FocusQuery::LaterEnabled);
    case EngineAction::Home:
      return FocusChainEntry(FocusQuery::FirstEnabled);
    case EngineAction::End:
      return FocusChainEntry(FocusQuery::LastEnabled);
    default:
      return false;
  }
}

// The children's navigation keys arrive as events.
void CReorderPanel::HandleEvent(LayerEvent event) {
  if (event == LayerEvent::FocusGained) return RecordFocusPath();
  const auto action = NavigationActionOf(event);
  if (!action) return CWidget::HandleEvent(event);
  if (!OnAction(*action)) GetLayer().PostEvent(event);
}

void CReorderPanel::OnWidthChanged() {
  CPanel::OnWidthChanged();
  area_.GetLayer().SetWidth(GetPaddedLayer().GetWidth());
}

void CReorderPanel::OnHeightChanged() {
  CPanel::OnHeightChanged();
  area_.GetLayer().SetHeight(GetPaddedLayer().GetHeight());
}

}  // namespace gui
