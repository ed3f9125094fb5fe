#pragma once

#include <optional>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

class COptionList;

// Shows the chosen option of a ChoiceList. Enter or a click drops a COptionList down, and + and -
// step without one; either way it reports Commit with the option's index. See option_markup.h for
// coloured options and for the status form.
//
// The list exists only while it is open, and lies above the whole page so that no container clips
// it. It takes the box's List... and Item... colours, font, FixedHeight, CornerRadius, BoxInset and
// BoxGlow, and DropDownFill and DropDownOutline. The arrow is the look's icon or picture,
// DropButtonWidth by DropButtonHeight; without one it is drawn in the text's colour.
class CComboBox final : public CInteractiveWidget {
 public:
  explicit CComboBox(CLayer& parent);
  ~CComboBox() override;

  CTextView& GetTextView() const { return text_; }
  // Whole, even when the box has room only for its start.
  const std::u16string& GetText() const { return option_text_; }
  // Null while it is closed.
  COptionList* GetOpenList() const;
  bool IsEditing() const override { return GetOpenList() != nullptr; }
  bool IsStatusDisplay() const { return status_display_; }

  void OpenList();
  void CloseList();

  void ApplyProperties(Properties properties) override;
  void SetItemList(ItemList list) override;
  // An index that names no option leaves the text as it is.
  void Bind(ItemValue value) override;
  void SetState(WidgetState state) override;
  CLayer* GetContentLayer() override { return &text_.GetLayer(); }
  void Activate() override;
  void RefreshAppearance() override;

  void Paint(platform::Canvas& canvas) override;
  void OnClick(const PointerInput& input) override;
  void OnReleasedElsewhere(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnRemoved() override;

 private:
  void CollectListProperties(Properties properties);
  void Arrange();
  void ShowText();
  void ShowOption(const ChoiceList& choices);
  platform::Colour TextColourOf(Look look) const;
  platform::Colour FillColourOf(Look look) const;
  Look GetShownLook() const;
  bool ShowArrowPicture(Look look);
  void Step(EngineAction action);
  void PlaceList(CLayer& list) const;
  void OnListEvent(ItemEvent& event);

  CTextView& text_;
  CLayer& arrow_;
  WeakRef<COptionList> list_;
  PropertyList list_properties_;
  std::u16string option_text_;
  size_t index_ = 0;
  std::optional<platform::Colour> markup_colour_;
  std::optional<platform::Colour> markup_fill_;
  platform::Colour drawn_arrow_colour_ = 0;
  bool status_display_ = false;
  bool keeps_inside_ = true;
  bool has_outline_ = true;
  bool has_glow_ = true;
};

}  // namespace gui
