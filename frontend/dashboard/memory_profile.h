#pragma once

// The dashboard's choice of a Z.D.R. memory profile. The board applies it at once.

#include <string>
#include <vector>

namespace frontend {

// The profiles that the modules have, and then "Disabled".
std::vector<std::u16string> ZdrChoices();
size_t ChosenZdrIndex();
// The chosen profile's own name, or "Disabled".
std::u16string ZdrChoiceText();

void SelectZdrProfile(uint64_t index);

}  // namespace frontend
