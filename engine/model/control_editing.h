#pragma once

#include <optional>
#include <span>

#include "engine/model/options.h"

// Turning a copy of a list template into one row of its list. Each edit changes both the record
// and a private copy of its opcodes, so other copies of the control are never affected.

namespace engine {

// Gives the control a package of its own that holds just its conditions and its scope. The edits
// below do this themselves.
void CopyControlConditions(ControlRecord& control);

void SetControlPrompt(ControlRecord& control, EFI_STRING_ID prompt);
void SetControlHelp(ControlRecord& control, EFI_STRING_ID help);
void SetControlOffset(ControlRecord& control, uint16_t offset);

// Changes the constant that GetConditionValue reports.
void SetConditionValue(ControlRecord& control, uint16_t value);

// Makes `options`, as 16-bit values, the whole scope of a one-of. The option at position `current`
// is flagged as the default.
void ReplaceOptions(ControlRecord& control, std::span<const Option> options,
                    std::optional<size_t> current = std::nullopt);

}  // namespace engine
