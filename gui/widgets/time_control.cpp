#include "gui/widgets/time_control.h"

#include "platform/text/format.h"

namespace gui {
namespace {

constexpr platform::Colour kDefaultTextColour = 0xFF404040;

struct Field {
  uint8_t EFI_TIME::*member;
  int highest;
  std::u16string_view format;
};

constexpr Field kTimeFields[] = {{&EFI_TIME::Hour, 23, u" %02d "},
                                 {&EFI_TIME::Minute, 59, u" %02d "},
                                 {&EFI_TIME::Second, 59, u"%02d"}};

}  // namespace

CTimeControl::CTimeControl(CLayer& parent) : CMomentControl(parent, kDefaultTextColour) {}

std::u16string CTimeControl::FormatField(const EFI_TIME& moment, size_t field) const {
  return platform::WideSPrint(kTimeFields[field].format, moment.*kTimeFields[field].member);
}

void CTimeControl::StepField(EFI_TIME& moment, size_t field, int step) const {
  uint8_t& value = moment.*kTimeFields[field].member;
  value = Stepped(value, step, 0, kTimeFields[field].highest);
}

}  // namespace gui
