#pragma once

#include "board/forms/form_driver.h"

namespace board {

// Answers the callbacks of mainboard.form.
class MainboardDriver : public FormDriver {
 protected:
  EFI_STATUS OnCallback(EFI_BROWSER_ACTION action, uint16_t question,
                        EFI_IFR_TYPE_VALUE& value) override;

 private:
  void OnSetupOpened();
  EFI_STATUS OnChanging(uint16_t question);
  void ShowTimeInSetup();

  Event seconds_timer_;
  uint32_t seconds_in_setup_ = 0;
};

}  // namespace board
