#pragma once

#include <cstdint>

struct PromptDescriptor;

namespace engine {
struct PageRecord;
}

namespace boot {

// What a save stored. Short of Whole, the user has been told what was not stored.
enum class SaveOutcome : uint8_t {
  Failed,      // Stopped before writing, or a store could not be written: it is no save.
  Incomplete,  // Every setting is stored but answers that their drivers refused.
  Whole,
};

// Writes every engine variable, going on after a failure. Nothing is written while a no-submit
// condition holds.
SaveOutcome SaveSetupVariables();

// The same, for callers to whom only a whole save counts.
bool SaveAllSetupVariables();

// The save of the text pages. With a prompt a text box asks first, and an inconsistency on the
// page being shown stops it too.
bool SaveSetupValues(const PromptDescriptor* prompt = nullptr,
                     const engine::PageRecord* shown_page = nullptr);

// Asks, saves, and calls for a reset.
bool SaveAndReset(const engine::PageRecord* shown_page = nullptr);

}  // namespace boot
