#include "gui/widgets/navigation.h"

#include "gui/scene/layer.h"

namespace gui {
namespace {

constexpr struct {
  EngineAction action;
  LayerEvent event;
} kNavigationKeys[] = {
    {EngineAction::Left, LayerEvent::Left},     {EngineAction::Right, LayerEvent::Right},
    {EngineAction::Up, LayerEvent::Up},         {EngineAction::Down, LayerEvent::Down},
    {EngineAction::PageUp, LayerEvent::PageUp}, {EngineAction::PageDown, LayerEvent::PageDown},
    {EngineAction::Home, LayerEvent::Home},     {EngineAction::End, LayerEvent::End},
    {EngineAction::Tab, LayerEvent::Tab},
};

}  // namespace

std::optional<LayerEvent> NavigationEventOf(EngineAction action) {
  for (const auto& key : kNavigationKeys) {
    if (key.action == action) return key.event;
  }
  return std::nullopt;
}

std::optional<EngineAction> NavigationActionOf(LayerEvent event) {
  for (const auto& key : kNavigationKeys) {
    if (key.event == event) return key.action;
  }
  return std::nullopt;
}

CLayer* FindFocusableBeside(const CLayer& container, Direction direction) {
  const CLayer* child = container.GetFocusChild();
  if (child == nullptr) return nullptr;
  return direction == Direction::Forward
             ? CLayer::FindNextFocusable(child->GetNextSibling())
             : CLayer::FindPreviousFocusable(child->GetPreviousSibling());
}

CLayer* FindFocusableFromEdge(const CLayer& parent, Direction direction) {
  return direction == Direction::Forward ? CLayer::FindNextFocusable(parent.GetFirstChild())
                                         : CLayer::FindPreviousFocusable(parent.GetLastChild());
}

CLayer* FindFocusableWrapping(const CLayer& container, Direction direction) {
  CLayer* found = FindFocusableBeside(container, direction);
  return found != nullptr ? found : FindFocusableFromEdge(container, direction);
}

}  // namespace gui
