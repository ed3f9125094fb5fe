#pragma once

struct PromptDescriptor;

namespace engine {
struct PageRecord;
}

namespace boot {

// Writes every engine variable, going on after a failure. False, with the reason already shown to
// the user, when a no-submit condition holds or a changed value could not be stored.
bool SaveAllSetupVariables();

// The save of the text pages. With a prompt a text box asks first, and an inconsistency on the
// page being shown stops it too.
bool SaveSetupValues(const PromptDescriptor* prompt = nullptr,
                     const engine::PageRecord* shown_page = nullptr);

// Asks, saves, and calls for a reset.
bool SaveAndReset(const engine::PageRecord* shown_page = nullptr);

}  // namespace boot
