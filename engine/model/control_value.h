#pragma once

#include <optional>

#include "engine/model/control_record.h"

// The size, place and defaults of a control's answer.

namespace engine {

// The answer's offset in its variable: 0 in a name/value store, whose entries are variables.
inline uint16_t GetQuestionVarOffset(const ControlRecord& control) { return control.offset; }

// The bytes that the answer takes in its variable: GetQuestionWidth, or for an ordered list its
// containers times the size of an option's value.
size_t GetStorageWidth(const ControlRecord& control);

// The size of the value that a presentation edits; for an ordered list, the number of containers.
size_t GetControlValueSize(const ControlRecord& control);

// True for the setup and drive passwords, which are stored encoded.
bool IsPasswordEncoded(const ControlRecord& control);

enum class DefaultKind { Standard, Manufacturing };

// The bytes to store at the control's offset for a default: zeros where the form gives none, the
// text for a string. Empty when there is nothing to store.
Bytes GetDefaultValue(const ControlRecord& control, DefaultKind kind);
// The same for one entry of `control.defaults`.
Bytes GetDefaultValue(const ControlRecord& control, const DefaultEntry& entry);

}  // namespace engine
