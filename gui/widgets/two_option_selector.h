#pragma once

#include <optional>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

enum class SwitchTexts : uint8_t { None = 0, OnOff = 1, PwmDc = 2 };

// Two options side by side: the left one for a bound value other than 0. Enter, or a click on the
// other option, reports Commit with the value asked for; the selector itself changes only when that
// is bound. It also reports PointerEntered and PointerLeft.
//
// The track shows a picture for each value and look. Alternatively KnobColour marks the chosen half
// of the widget's box, whose text then has TextColourSelected.
class CTwoOptionSelector final : public CInteractiveWidget {
 public:
  explicit CTwoOptionSelector(CLayer& parent);

  bool IsOn() const { return on_; }
  CTextView& GetFirstText() const { return first_; }
  CTextView& GetSecondText() const { return second_; }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  void Activate() override;
  void RefreshAppearance() override;

  void Paint(platform::Canvas& canvas) override;
  void OnClick(const PointerInput& input) override;
  bool OnAction(EngineAction action) override { return ActivateOnEnter(action); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct Pictures {
    LookImage on;
    LookImage off;
  };

  struct Knob {
    platform::Colour colour = 0;
    bool left = false;

    friend bool operator==(const Knob&, const Knob&) = default;
  };

  void OnHoverChanged(const PointerInput& input) override;
  void ShowTexts(bool capitals);
  void ShowTrack(Look look);
  void ShowKnob(Look look);

  CLayer& track_;
  CTextView& first_;
  CTextView& second_;
  PerLook<Pictures> pictures_;
  SwitchTexts texts_ = SwitchTexts::OnOff;
  platform::Colour knob_colour_ = 0;
  Knob knob_;  // As it is painted.
  bool on_ = false;
  // Whether the texts are in capitals, once they are shown.
  std::optional<bool> capitals_;
};

}  // namespace gui
