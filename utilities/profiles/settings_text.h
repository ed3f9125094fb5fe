#pragma once

#include <string>

namespace utilities {

// The board's settings as they stand in setup, for a person to read: a byte-order mark, a time
// stamp, and "Prompt [Value]" for each. Empty when there is no setting to list.
std::u16string BuildChangedSettingsText();

}  // namespace utilities
