#pragma once

#include <cstddef>

namespace engine {
struct ControlRecord;
struct SpecialCondition;
}  // namespace engine

namespace boot {

// What a special control's action means for the text page browser.
struct SpecialActionOutcome {
  bool acted = false;  // It was a launch, a save or an exit action.
  bool exit = false;
  bool exit_with_reset = false;
};

// Carries out the special role that a control of a text page has by its condition: booting an
// entry or a file, an exit action, or choosing the group, drive or driver of the next page.
SpecialActionOutcome HandleSpecialControlAction(engine::ControlRecord& control);

// The last of these roles, which the graphical pages share.
void ChooseListEntry(engine::ControlRecord& control, const engine::SpecialCondition& condition);

// Makes the drive the one that the drive security page shows and changes.
void SelectDrive(size_t index);

}  // namespace boot
