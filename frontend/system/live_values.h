#pragma once

// The timings and voltages that the hardware is using now, shown beside their questions. A question
// is known by the string id of its prompt.

#include <optional>
#include <string>

#include "uefi/types.h"

namespace frontend {

enum class LiveValueKind : uint8_t {
  Timing = 1,  // One column for each of the two channels.
  Voltage = 255,
};

enum class LiveValueColumn : uint8_t {
  ChannelA = 0,
  ChannelB = 1,
  // This board has only two channels, so these are empty.
  ChannelC = 2,
  ChannelD = 3,
  Spare = 4,
  Voltage = 255,
};

// Nothing for a question without a live value.
std::optional<LiveValueKind> IsLiveValueQuestion(EFI_STRING_ID prompt);

// Empty for a channel without a module.
std::u16string GetLiveValueText(EFI_STRING_ID prompt, LiveValueColumn column);

}  // namespace frontend
