#include "textui/controls/control_handlers.h"

#include "base/resident.h"
#include "textui/controls/date_time_controls.h"
#include "textui/controls/numeric_control.h"

namespace textui {

ControlHandlers::ControlHandlers()
    : date_action(DateTimeControl::BuiltInAction),
      date_commit(DateTimeControl::BuiltInCommit),
      time_action(DateTimeControl::BuiltInAction),
      numeric_draw(NumericControl::BuiltInDraw),
      numeric_action(NumericControl::BuiltInAction) {}

ControlHandlers& Handlers() { return Resident<ControlHandlers>(); }

}  // namespace textui
