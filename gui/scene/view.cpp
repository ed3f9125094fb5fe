#include "gui/scene/view.h"

#include "gui/scene/layer.h"

namespace gui {
namespace {

void ToParent(const CLayer& layer, void (CLayer::*operation)(const PointerInput&),
              const PointerInput& input) {
  if (CLayer* parent = layer.GetParent()) (parent->*operation)(input);
}

}  // namespace

CView::CView(CLayer& parent) : layer_(&parent.AddLayer()) {
  layer_->delegate_ = this;
  layer_->SetRepaintFlag(true);
  if (layer_->IsRemoved()) RevokeWeakRefs();
  parent.NotifyLayoutChildAdded(*layer_);
}

void CView::OnPointerDown(const PointerInput& input) {
  ToParent(*layer_, &CLayer::PointerDown, input);
}

void CView::OnPointerUp(const PointerInput& input) { ToParent(*layer_, &CLayer::PointerUp, input); }

void CView::OnReleasedElsewhere(const PointerInput& input) {
  ToParent(*layer_, &CLayer::PressedElsewhere, input);
}

void CView::OnClick(const PointerInput& input) { ToParent(*layer_, &CLayer::Click, input); }

void CView::OnButton3(const PointerInput& input) { ToParent(*layer_, &CLayer::Button3Down, input); }

void CView::OnPointerOver(const PointerInput& input) {
  ToParent(*layer_, &CLayer::PointerOver, input);
}

void CView::OnPointerLeave(const PointerInput& input) {
  ToParent(*layer_, &CLayer::PointerLeave, input);
}

}  // namespace gui
