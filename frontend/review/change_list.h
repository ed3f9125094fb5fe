#pragma once

// What the user has changed since setup was first entered in this boot.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
struct ControlRecord;
}

namespace frontend {

// Each reads "Prompt [Old]->[New]".
using ChangeLines = std::vector<std::u16string>;

// For the board's own forms, in the order of the pages and their controls. No line comes twice.
ChangeLines BuildChangeList();

std::u16string TrimLeadingSpaces(std::u16string text);

// Where the question's answer stands among `values`; 0 when it is none of them.
size_t FindOptionIndexOfValue(const engine::ControlRecord& control,
                              std::span<const uint64_t> values);

// A value of a numeric question as its editor shows it.
std::u16string FormatNumberText(const engine::ControlRecord& control, uint64_t value);

}  // namespace frontend
