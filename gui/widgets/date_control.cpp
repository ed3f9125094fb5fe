#include "gui/widgets/date_control.h"

#include <algorithm>

#include "base/calendar.h"
#include "platform/text/format.h"

namespace gui {
namespace {

enum Field : uint8_t { kDay, kMonth, kYear };

constexpr int kMonths = 12;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

}  // namespace

std::u16string CDateControl::FormatField(const EFI_TIME& moment, size_t field) const {
  if (field == kYear) return platform::WideSPrint(u"%04d", moment.Year);
  return platform::WideSPrint(u" %02d ", field == kDay ? moment.Day : moment.Month);
}

void CDateControl::StepField(EFI_TIME& moment, size_t field, int step) const {
  if (field == kMonth) moment.Month = Stepped(moment.Month, step, 1, kMonths);
  if (field == kYear) moment.Year = Stepped(moment.Year, step, kFirstYear, kLastYear);
  const int days = DaysInMonth(moment.Month, moment.Year);
  moment.Day = field == kDay ? Stepped(moment.Day, step, 1, days) : std::min<int>(moment.Day, days);
}

}  // namespace gui
