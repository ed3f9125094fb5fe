#pragma once

#include "gui/widgets/moment_control.h"

namespace gui {

// Edits the hour, the minute and the second, also when its value kind shows no seconds.
class CTimeControl final : public CMomentControl {
 public:
  explicit CTimeControl(CLayer& parent);

 private:
  std::u16string FormatField(const EFI_TIME& moment, size_t field) const override;
  void StepField(EFI_TIME& moment, size_t field, int step) const override;
};

}  // namespace gui
