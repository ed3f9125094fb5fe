#include "board/forms/mainboard_driver.h"

#include "board/forms/form_status.h"
#include "board/forms/oc_profile.h"
#include "board/forms/readings.h"
#include "board/memory/modules.h"
#include "board/raid/raid_driver.h"
#include "board/variables/languages.h"
#include "generated/forms/mainboard.h"
#include "platform/text/format.h"
#include "uefi/ifr.h"

namespace board {
namespace {

namespace mainboard = forms::mainboard;
using mainboard::QuestionId;
using mainboard::TextId;

EFI_STATUS OnChanged(QuestionId question, const EFI_IFR_TYPE_VALUE& value) {
  switch (question) {
    case QuestionId::TweakerMode:
      ApplyTunerMode(static_cast<TunerMode>(value.u8));
      return EFI_SUCCESS;
    case QuestionId::DelBootOptionNumber:
      WithdrawLoadOption(LoadOptionKind::Boot, value.u16);
      return EFI_SUCCESS;
    case QuestionId::DelDriverOptionNumber:
      WithdrawLoadOption(LoadOptionKind::Driver, value.u16);
      return EFI_SUCCESS;
    case QuestionId::OcProfile:
      return LaunchOcProfile();
    case QuestionId::RaidWizard:
      return OpenRaidWizard();
    default:
      return EFI_UNSUPPORTED;
  }
}

void EFIAPI CountSecond(EFI_EVENT /*event*/, void* seconds) { ++*static_cast<uint32_t*>(seconds); }

}  // namespace

EFI_STATUS MainboardDriver::OnCallback(EFI_BROWSER_ACTION action, uint16_t question,
                                       EFI_IFR_TYPE_VALUE& value) {
  // Every question hears of the opening and the closing; one is enough.
  const bool is_herald = question == Raw(QuestionId::SetupOpened);
  switch (action) {
    case EFI_BROWSER_ACTION_FORM_OPEN:
      if (is_herald) OnSetupOpened();
      return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_FORM_CLOSE:
      if (is_herald) seconds_timer_.Close();
      return EFI_SUCCESS;
    case EFI_BROWSER_ACTION_CHANGING:
      return OnChanging(question);
    case EFI_BROWSER_ACTION_CHANGED:
      return OnChanged(static_cast<QuestionId>(question), value);
    default:
      return EFI_UNSUPPORTED;
  }
}

void MainboardDriver::OnSetupOpened() {
  PublishFormStatus(*this);
  ShowSystemInformation(*this);
  ShowAllSensors(*this);
  seconds_in_setup_ = 0;
  seconds_timer_ =
      Event::Timer(TimerPeriodic, Seconds(1), CountSecond, &seconds_in_setup_).value_or({});
  ShowTimeInSetup();
}

// The front end also sends this at intervals, for the rows that show something live.
EFI_STATUS MainboardDriver::OnChanging(uint16_t question) {
  if (question == Raw(QuestionId::TimeInSetup)) ShowTimeInSetup();
  ShowSensor(*this, question);
  return EFI_SUCCESS;
}

void MainboardDriver::ShowTimeInSetup() {
  const std::string language = CurrentLanguage();
  const uint32_t minutes = seconds_in_setup_ / 60;
  const std::u16string format = Text(Raw(TextId::TimeInSetupFormat), language.c_str());
  SetText(Raw(TextId::TimeInSetup),
          platform::WideSPrint(format, minutes / 60, minutes % 60, seconds_in_setup_ % 60),
          language.c_str());
}

}  // namespace board
