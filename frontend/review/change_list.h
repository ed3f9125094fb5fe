#pragma once

// What the user has changed since setup was first entered in this boot.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/model/engine_variable.h"

namespace engine {
struct ControlRecord;
}

namespace frontend {

// Each reads "Prompt [Old]->[New]".
using ChangeLines = std::vector<std::u16string>;

// A line and where its answer is kept.
struct Change {
  std::u16string line;
  engine::EngineVariable variable;
  bool on_board_form;
};

// For the board's settings pages and every page of other drivers' forms, in the order of the
// pages and their controls. No line comes twice.
std::vector<Change> FindChanges();
ChangeLines BuildChangeList();

// After a save: the lines of those changes that their stores took.
ChangeLines StoredChanges(std::span<const Change> changes);

std::u16string TrimLeadingSpaces(std::u16string text);

// Where the question's answer stands among `values`; 0 when it is none of them.
size_t FindOptionIndexOfValue(const engine::ControlRecord& control,
                              std::span<const uint64_t> values);

// A value of a numeric question as its editor shows it.
std::u16string FormatNumberText(const engine::ControlRecord& control, uint64_t value);

}  // namespace frontend
