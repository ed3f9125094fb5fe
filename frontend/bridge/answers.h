#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/model/control_record.h"
#include "engine/model/options.h"
#include "gui/widgets/item_list.h"
#include "gui/widgets/item_value.h"
#include "gui/widgets/widget.h"

// A control's texts and its answer, as widgets show and report them.
namespace frontend {

// Empty when the string is missing.
std::u16string GetPromptText(const engine::ControlRecord& control);
std::u16string GetHelpText(const engine::ControlRecord& control);

// From its conditions. A read-only control is disabled.
gui::WidgetState GetControlWidgetState(const engine::ControlRecord& control);

// None for a control without a value that can be shown.
gui::ValueKind GetAnswerKind(const engine::ControlRecord& control);

// Options, or the limits of a number or a text.
gui::ItemList GetAnswerList(const engine::ControlRecord& control);

// A one-of whose value is none of its options is first set to its default, or else its lowest.
gui::ItemValue GetAnswer(const engine::ControlRecord& control);

// Stores what the control's widget reported in the working cache, as the user's change: its driver
// is asked and may refuse, and a reset is noted when the question needs one. Refreshes nothing.
EFI_STATUS CommitAnswer(const engine::ControlRecord& control, const gui::ItemValue& value);

}  // namespace frontend
