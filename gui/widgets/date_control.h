#pragma once

#include "gui/widgets/moment_control.h"

namespace gui {

// Edits the day, the month and the year, from 1990 to 2100. The day stays within its month.
class CDateControl final : public CMomentControl {
 public:
  explicit CDateControl(CLayer& parent) : CMomentControl(parent, platform::kWhite) {}

 private:
  std::u16string FormatField(const EFI_TIME& moment, size_t field) const override;
  void StepField(EFI_TIME& moment, size_t field, int step) const override;
};

}  // namespace gui
