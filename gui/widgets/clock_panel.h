#pragma once

#include "gui/core/timer_manager.h"
#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

// The date over the weekday, then the time of day and an icon: about 170 by 40 pixels, within the
// margins. It reads the clock ten times a second, and reports Commit for a click or Enter. TextSize
// is that of the time; with TextColourSelected the date and the weekday have a colour of their own.
class CClockPanel final : public CInteractiveWidget {
 public:
  explicit CClockPanel(CLayer& parent);

  const std::u16string& GetDateText() const { return date_.GetText(); }
  const std::u16string& GetTimeText() const { return time_.GetText(); }
  const std::u16string& GetWeekdayText() const { return weekday_.GetText(); }

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &date_.GetLayer(); }
  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  bool OnAction(EngineAction action) override { return ActivateOnEnter(action); }
  void OnRemoved() override;

 private:
  void OnHoverChanged(const PointerInput& input) override;
  void Arrange();
  void OnTick();

  CTextView& time_;
  CTextView& date_;
  CTextView& weekday_;
  CLayer& icon_;
  Timer timer_;
};

}  // namespace gui
