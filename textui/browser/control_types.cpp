#include "textui/browser/control_types.h"

#include "textui/controls/date_time_controls.h"
#include "textui/controls/label_controls.h"
#include "textui/controls/memo_control.h"
#include "textui/controls/menu_bar_control.h"
#include "textui/controls/numeric_control.h"
#include "textui/controls/ordered_list_control.h"
#include "textui/controls/password_control.h"
#include "textui/controls/string_control.h"
#include "textui/controls/submenu_control.h"
#include "textui/controls/text_control.h"

namespace textui {
namespace {

using engine::ControlType;

template <typename Class>
std::unique_ptr<Control> Make() {
  return std::make_unique<Class>();
}

struct ControlTypeRow {
  ControlType type;
  std::unique_ptr<Control> (*make)();
};

constexpr ControlTypeRow kControlTypeTable[] = {
    {ControlType::MenuBar, Make<MenuBarControl>},
    {ControlType::Submenu, Make<SubmenuControl>},
    {ControlType::Label, Make<LabelControl>},
    {ControlType::Text, Make<TextControl>},
    {ControlType::String, Make<StringEditControl>},
    {ControlType::Date, Make<DateControl>},
    {ControlType::Time, Make<TimeControl>},
    {ControlType::OneOf, Make<PopupSelectionControl>},
    {ControlType::Checkbox, Make<PopupSelectionControl>},
    {ControlType::Subtitle, Make<MemoControl>},
    {ControlType::Numeric, Make<NumericControl>},
    {ControlType::OrderedList, Make<OrderedListControl>},
    {ControlType::Password, Make<PasswordControl>},
    {ControlType::Action, Make<ActionControl>},
    {ControlType::ResetButton, Make<ResetButtonControl>},
};

}  // namespace

std::unique_ptr<Control> CreateControl(ControlType type) {
  for (const ControlTypeRow& row : kControlTypeTable) {
    if (row.type == type) return row.make();
  }
  return nullptr;
}

}  // namespace textui
