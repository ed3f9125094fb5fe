#pragma once

#include <vector>

#include "engine/model/control_record.h"

// Questions with a REFRESH_ID, which their driver asks to have read again by signalling an event
// group.

namespace engine {

EFI_STATUS RegisterRefreshEvent(const ControlRecord& control);

// Those of one form set, or all of them.
void CloseRefreshEvents(EFI_HII_HANDLE handle);
void CloseRefreshEvents();

// Refreshes the questions whose event was signalled, and returns their pages. The event itself only
// takes note, as it may interrupt the engine or the driver's own callback.
std::vector<PageIndex> RefreshSignalledQuestions();

}  // namespace engine
