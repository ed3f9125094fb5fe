#pragma once

#include <cstdint>

#include "uefi/types.h"

// Moving single questions and pages between the working cache and their stores.
namespace engine {

struct ControlRecord;

// Takes a question's stored value into the working cache. When nothing changed, a question with a
// callback gets RETRIEVE instead. A store that cannot be read is no error.
EFI_STATUS RefreshQuestionValue(const ControlRecord& control);

// Stores the answers of a page and of the pages below it, and no others that share their
// variables. Goes on after a failure and returns the first.
EFI_STATUS WriteBackPageValues(uint16_t page);

// Drops the unsaved answers of the same pages.
EFI_STATUS ReloadPageValues(uint16_t page);

// Routes an action question's configuration string, when it has one.
EFI_STATUS RouteActionConfig(const ControlRecord& control);

}  // namespace engine
