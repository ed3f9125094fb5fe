#include "gui/widgets/list_item_label.h"

namespace gui {
namespace {

constexpr int kScrollBarRoom = 10;

}  // namespace

CListItemLabel::CListItemLabel(CLayer& parent, int width) : CTextLabel(parent) {
  GetLayer().SetWidth(width);
  SetFocusable(true);
  CTextView& text = GetTextView();
  text.SetWordWrap(false);
  text.SetRightInset(kScrollBarRoom);
  text.GetLayer().SetForegroundColour(platform::kWhite);
}

void CListItemLabel::ApplyProperties(Properties properties) {
  CTextLabel::ApplyProperties(properties);
  CLayer& text_layer = GetTextView().GetLayer();
  text_layer.SetAutoHeight(true);
  if (const CLayer* parent = GetLayer().GetParent()) text_layer.SetWidth(parent->GetWidth());
}

void CListItemLabel::Activate() {
  // The list may rebuild its rows before the call returns.
  const Ref<CListItemLabel> self = this;
  if (const auto callback = on_activate_) callback();
}

void CListItemLabel::OnFocusIn() {
  SetFocused(true);
  RefreshAppearance();
}

void CListItemLabel::OnRemoved() {
  CTextLabel::OnRemoved();
  on_activate_ = nullptr;
}

}  // namespace gui
