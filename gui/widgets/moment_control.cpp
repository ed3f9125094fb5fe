#include "gui/widgets/moment_control.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/widgets/icon_button.h"

namespace gui {

struct CMomentControl::ButtonPictures {
  LookImageProperties normal;
  LookImageProperties hover;
  LookImageProperties focused;
};

namespace {

using enum PropertyId;
using platform::Rect;

constexpr int kDefaultFieldWidth = 56;
constexpr int kDefaultFieldHeight = 28;
// A field has room for four digits; a value out of range is cut rather than widening it.
constexpr size_t kFieldCharacters = 4;

constexpr PropertyId kSharedWithButtons[] = {
    Font,       TextSize,     TextColour, TextColourFocused, TextColourDisabled, TextColourHover,
    Background, CornerRadius, BoxInset,   FillColour,        FillColourHover};

}  // namespace

CMomentControl::CMomentControl(CLayer& parent, platform::Colour text_colour)
    : CInteractiveWidget(parent), text_(GetPaddedLayer().AddView<CTextView>()) {
  text_.SetTextSize(ScaledY(kDefaultTextSize));
  text_.SetVerticalAlignment(VerticalAlignment::Middle);
  text_.GetLayer().SetAutoHeight(true);
  text_.GetLayer().SetForegroundColour(text_colour);
}

int CMomentControl::Stepped(int value, int step, int lowest, int highest) {
  if (step > 0) return value >= highest || value < lowest ? lowest : value + 1;
  return value <= lowest || value > highest ? highest : value - 1;
}

void CMomentControl::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  properties_.assign(properties.begin(), properties.end());
  GetStyle().ApplyFontTo(text_);
  text_.SetVerticalAlignment(
      PropertyOr(properties, TextVerticalAlignment, VerticalAlignment::Middle));
  text_.SetRightInset(PropertyOr(properties, TextRightInset, 0));
  CLayer& text = text_.GetLayer();
  text.SetX(PropertyOr(properties, TextX, 0));
  text.SetFillColour(GetStyle().background[Look::Normal]);
  text.SetAutoHeight(GetLayer().GetAutoHeight() || GetLayer().GetHeight() == 0);
  OnWidthChanged();
  OnHeightChanged();
}

void CMomentControl::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  if (GetValue().IsEmpty()) return;
  text_.SetText(GetValueText());
  const CLayer& text = text_.GetLayer();
  if (IsEditing() || !text.GetAutoHeight()) return;
  GetLayer().SetHeight(GetText().empty() ? 0 : text.GetHeight() + 2 * GetPaddedLayer().GetY());
}

void CMomentControl::SetState(WidgetState state) {
  if (state != WidgetState::Normal) ClosePopup();
  CInteractiveWidget::SetState(state);
}

void CMomentControl::RefreshAppearance() {
  if (IsEditing()) return;
  const WidgetStyle::Colours& colours = GetStyle().text;
  const platform::Colour colour = colours[colours[GetLook()] != 0 ? GetLook() : Look::Normal];
  if (colour != 0) text_.GetLayer().SetForegroundColour(colour);
}

void CMomentControl::OnWidthChanged() {
  CPanel::OnWidthChanged();
  text_.GetLayer().SetWidth(GetInnerWidth() - text_.GetLayer().GetX());
}

void CMomentControl::OnHeightChanged() {
  CPanel::OnHeightChanged();
  CLayer& text = text_.GetLayer();
  if (!text.GetAutoHeight()) text.SetHeight(GetInnerHeight());
}

bool CMomentControl::OnAction(EngineAction action) {
  if (IsEditing()) return Edit(action);
  if (action != EngineAction::Enter) return CWidget::OnAction(action);
  const EFI_TIME* moment = GetValue().AsTime();
  if (!IsEnabled() || moment == nullptr) return false;
  OpenPopup(*moment);
  return true;
}

bool CMomentControl::Edit(EngineAction action) {
  switch (action) {
    case EngineAction::Left:
    case EngineAction::Right:
      selected_ = (selected_ + (action == EngineAction::Right ? 1 : kFields - 1)) % kFields;
      ShowFields();
      return true;
    case EngineAction::Up:
    case EngineAction::Down:
      Step(selected_, action == EngineAction::Up ? 1 : -1);
      return true;
    case EngineAction::Enter:
      OnSet();
      return true;
    case EngineAction::Escape:
      ClosePopup();
      return true;
    default:
      return false;
  }
}

void CMomentControl::OpenPopup(const EFI_TIME& moment) {
  edited_ = moment;
  selected_ = 0;
  closed_height_ = GetLayer().GetHeight();
  text_.GetLayer().SetVisible(false);
  BuildPopup();
  ShowFields();
  GetPaddedLayer().SetClip(false);  // The fields may be wider than the text.
  GetLayer().SetHeight(popup_->GetHeight() + 2 * GetPaddedLayer().GetY());
  Report(ItemEventCode::Tick, kEditorOpened);
}

// Four rows: the up buttons, the fields, the down buttons, and Set and Cancel.
void CMomentControl::BuildPopup() {
  static constexpr ButtonPictures kUp{
      {UpButtonFile, UpButtonPackage, UpButtonImageId},
      {UpButtonFileHover, UpButtonPackageHover, UpButtonImageIdHover},
      {UpButtonFileFocused, UpButtonPackageFocused, UpButtonImageIdFocused}};
  static constexpr ButtonPictures kDown{
      {DownButtonFile, DownButtonPackage, DownButtonImageId},
      {DownButtonFileHover, DownButtonPackageHover, DownButtonImageIdHover},
      {DownButtonFileFocused, DownButtonPackageFocused, DownButtonImageIdFocused}};
  static constexpr ButtonPictures kSet{
      {SetButtonFile, SetButtonPackage, SetButtonImageId},
      {SetButtonFileHover, SetButtonPackageHover, SetButtonImageIdHover},
      {SetButtonFileFocused, SetButtonPackageFocused, SetButtonImageIdFocused}};
  static constexpr ButtonPictures kCancel{
      {CancelButtonFile, CancelButtonPackage, CancelButtonImageId},
      {CancelButtonFileHover, CancelButtonPackageHover, CancelButtonImageIdHover},
      {CancelButtonFileFocused, CancelButtonPackageFocused, CancelButtonImageIdFocused}};

  const LayoutMetrics& metrics = GetStyle().metrics;
  const platform::Point gap{ScaledX(metrics.spacing.x), ScaledY(metrics.spacing.y)};
  const Rect first = Rect::At(ScaledX(metrics.start.x), ScaledY(metrics.start.y),
                              PropertyOr(properties_, FieldWidth, ScaledX(kDefaultFieldWidth)),
                              PropertyOr(properties_, FieldHeight, ScaledY(kDefaultFieldHeight)));
  const auto cell = [&](size_t column, int row) {
    return first.Moved(static_cast<int>(column) * (first.Width() + gap.x),
                       row * (first.Height() + gap.y));
  };
  const auto sign = [this](const ButtonPictures& pictures, std::u16string_view text) {
    return pictures.normal.ReadFrom(properties_).IsSet() ? u"" : text;
  };

  popup_ = &GetPaddedLayer().AddLayer();
  popup_->SetPointerTarget(true);
  for (size_t field = 0; field < kFields; ++field) {
    AddButton(cell(field, 0), kUp, sign(kUp, u"+"), [this, field] { Step(field, 1); });
    CTextView& view = *(fields_[field] = &popup_->AddView<CTextView>());
    view.SetTextSize(text_.GetTextSize());
    GetStyle().ApplyFontTo(view);
    view.SetHorizontalAlignment(HorizontalAlignment::Centre);
    view.SetVerticalAlignment(VerticalAlignment::Middle);
    view.GetLayer().SetPosition(cell(field, 1).left, cell(field, 1).top);
    view.GetLayer().SetSize(first.Width(), first.Height());
    AddButton(cell(field, 2), kDown, sign(kDown, u"-"), [this, field] { Step(field, -1); });
  }
  const Rect row = cell(0, 3).Union(cell(kFields - 1, 3));
  const int half = (row.Width() - gap.x) / 2;
  const FrontEnd& front_end = GetFrontEnd();
  AddButton({row.left, row.top, row.left + half, row.bottom}, kSet,
            front_end.EditorButtonText(true), [this] { OnSet(); });
  AddButton({row.right - half, row.top, row.right, row.bottom}, kCancel,
            front_end.EditorButtonText(false), [this] { OnCancel(); });
  popup_->SetSize(row.right + first.left, row.bottom + first.top);
}

void CMomentControl::AddButton(const Rect& place, const ButtonPictures& pictures,
                               std::u16string_view label, std::function<void()> on_activate) {
  PropertyList properties{{X, place.left},
                          {Y, place.top},
                          {Width, place.Width()},
                          {Height, place.Height()},
                          {BoxFill, FindProperty(properties_, FillColour) != nullptr},
                          {TitleHorizontalAlignment, Alignment::Centre},
                          {TitleVerticalAlignment, Alignment::Centre}};
  for (const PropertyId id : kSharedWithButtons) {
    if (const PropertyRecord* shared = FindProperty(properties_, id)) properties.push_back(*shared);
  }
  auto& button = popup_->AddView<CIconButton>();
  button.ApplyProperties(properties);
  PerLook<LookImage>& images = button.GetStyle().image;
  images[Look::Normal] = pictures.normal.ReadFrom(properties_);
  images[Look::Hover] = pictures.hover.ReadFrom(properties_);
  images[Look::Focused] = pictures.focused.ReadFrom(properties_);
  button.SetLabel(label);
  button.ReportTo([activate = std::move(on_activate)](ItemEvent& event) {
    if (event.code == ItemEventCode::Commit) activate();
  });
  button.RefreshAppearance();
}

void CMomentControl::Step(size_t field, int step) {
  StepField(edited_, field, step);
  ShowFields();
}

void CMomentControl::ShowFields() {
  const WidgetStyle& style = GetStyle();
  const bool glows = PropertyOr(properties_, BoxGlow, true);
  for (size_t field = 0; field < kFields; ++field) {
    const Look look = field == selected_ ? Look::Focused : Look::Normal;
    CLayer& layer = fields_[field]->GetLayer();
    layer.SetGlow(glows && field == selected_);
    layer.SetForegroundColour(style.text[style.text[look] != 0 ? look : Look::Normal]);
    layer.SetFillColour(style.background[style.background[look] != 0 ? look : Look::Normal]);
    fields_[field]->SetText(FormatField(edited_, field).substr(0, kFieldCharacters));
  }
}

void CMomentControl::OnSet() {
  CWidget::Bind(edited_);  // The text changes when the owner binds the value that it has stored.
  Report(ItemEventCode::Commit, edited_);
  ClosePopup();
}

void CMomentControl::OnCancel() {
  Report(ItemEventCode::Commit);
  ClosePopup();
}

void CMomentControl::ClosePopup() {
  if (!IsEditing()) return;
  GetPaddedLayer().RemoveChild(*std::exchange(popup_, nullptr));
  fields_ = {};
  GetPaddedLayer().SetClip(true);
  GetLayer().SetHeight(closed_height_);
  text_.GetLayer().SetVisible(true);
  RefreshAppearance();
  Report(ItemEventCode::Tick, kEditorClosed);
}

void CMomentControl::OnReleasedElsewhere(const PointerInput& input) {
  if (input.hit != nullptr && !input.hit->IsInside(GetLayer())) ClosePopup();
}

void CMomentControl::OnFocusOut() {
  CInteractiveWidget::OnFocusOut();
  ClosePopup();
}

}  // namespace gui
