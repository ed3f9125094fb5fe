#include "gui/core/front_end.h"

#include <array>

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/scene/display_buffer.h"

namespace gui {
namespace {

// 1 as long as there is no display.
float Ratio(int size, int reference) {
  return size > 0 ? static_cast<float>(size) / static_cast<float>(reference) : 1;
}

}  // namespace

float FrontEnd::ScreenScaleX() const {
  return Ratio(GetDisplayBuffer().GetWidth(), kReferenceWidth);
}

float FrontEnd::ScreenScaleY() const {
  return Ratio(GetDisplayBuffer().GetHeight(), kReferenceHeight);
}

std::u16string FrontEnd::WeekdayName(int day) const {
  constexpr std::array<std::u16string_view, 7> kWeekdays{
      u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  return std::u16string(kWeekdays.at(static_cast<size_t>(day) % kWeekdays.size()));
}

std::u16string FrontEnd::SwitchSideText(bool on, bool capitals) const {
  if (capitals) return on ? u"ON" : u"OFF";
  return on ? u"On" : u"Off";
}

std::u16string FrontEnd::EditorButtonText(bool takes_edit) const {
  return takes_edit ? u"Set" : u"Cancel";
}

FrontEnd& GetFrontEnd() {
  FrontEnd* front_end = GetGuiApplication().GetFrontEnd();
  return front_end != nullptr ? *front_end : Resident<FrontEnd>();
}

int ScaledX(int length) {
  return static_cast<int>(static_cast<float>(length) * GetFrontEnd().ScreenScaleX());
}

int ScaledY(int length) {
  return static_cast<int>(static_cast<float>(length) * GetFrontEnd().ScreenScaleY());
}

}  // namespace gui
