#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/model/special_conditions.h"
#include "uefi/types.h"

// One-of questions whose options are not in their form: languages, boot options, driver options
// and legacy devices. Each builder gives the control a private copy of its IFR with those options;
// hand it a copy of the template's record.
namespace engine {

struct ControlRecord;

// The list that a control stands for, and the variable that its condition tests.
inline std::optional<SpecialCondition> FindSpecialOptionSource(const ControlRecord& control) {
  return FindConditionVarstore(control);
}

// Also moves the control's prompt and help into the driver's own strings.
void BuildLanguageOptions(ControlRecord& control);

// One option for each visible entry, then "Disabled". The entry at list position `current` is
// marked as the default.
void BuildBootOptionOptions(ControlRecord& control, size_t current);
void BuildDriverOptionOptions(ControlRecord& control, size_t current);
// Also moves the question's offset onto the current legacy group's devices.
void BuildLegacyDeviceOptions(ControlRecord& control, size_t current);

// A string of `handle` with the name of the option at this list position.
EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t position);
EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t position);

enum class Neighbour { Previous, Next };

// The legacy device beside the one that the control addresses, or that device itself when it is
// disabled or has no enabled neighbour on that side.
std::optional<uint16_t> GetNeighbourLegacyDevice(const ControlRecord& control, Neighbour side);

}  // namespace engine
