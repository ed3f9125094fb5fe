#pragma once

#include <optional>
#include <vector>

#include "engine/model/control_record.h"

namespace engine {

struct Option {
  bool operator==(const Option&) const = default;

  EFI_STRING_ID text = 0;
  uint64_t value = 0;
};

struct OptionList {
  EFI_HII_HANDLE handle = nullptr;  // Holds the options' texts.
  std::vector<Option> options;
};

// What the user can choose from now: the options of a one-of or ordered list that are not
// suppressed, or "Disabled" and "Enabled" for a checkbox.
OptionList GetOptionList(const ControlRecord& control);

// The options of a one-of or ordered list that are not suppressed, in the form's order.
std::vector<Option> CollectOneOfOptions(const ControlRecord& control);

struct OptionValueType {
  uint8_t type;  // One of the four EFI_IFR_TYPE_NUM_SIZE_.
  size_t size;
};

// Of the first option that is not suppressed.
std::optional<OptionValueType> GetOneOfValueType(const ControlRecord& control);

}  // namespace engine
