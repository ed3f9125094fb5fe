#pragma once

#include "gui/core/front_end.h"

namespace frontend {

// What the toolkit asks of setup's pages. It is the application's front end while it lives.
class ToolkitLink final : public gui::FrontEnd {
 public:
  ToolkitLink();
  ~ToolkitLink() override;
  ToolkitLink(const ToolkitLink&) = delete;
  ToolkitLink& operator=(const ToolkitLink&) = delete;

  platform::Colour ScrollBarColour() const override;
  std::u16string WeekdayName(int day) const override;
  std::u16string SwitchSideText(bool on, bool capitals) const override;
  std::u16string EditorButtonText(bool takes_edit) const override;
  void ShowQueuedPage() override;
  void RefreshShownPageImage() override;
  void ShowInvalidInputPrompt() override;
  void ShowLineLimitWarning() override;
  bool IsPopupActive() const override;
  void ChooseInListPopup(uint16_t index) override;
};

}  // namespace frontend
