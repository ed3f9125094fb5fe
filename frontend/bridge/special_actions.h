#pragma once

#include <cstddef>

#include "engine/model/control_record.h"
#include "uefi/hii_config_access.h"

namespace frontend {

// Carries out the role that a link has by its condition. True for a launch or an exit action; the
// others only choose what the link's page is about, and may change where it leads.
bool RunSpecialControlAction(engine::ControlRecord& control);

// Boots the entry now, and shows the main page again if that returns. With a reset pending it asks
// to save and reset instead, and where booting is forbidden it does nothing. False, once the user
// has been told, when there was nothing to start.
bool BootEntryNow(size_t entry);
// Its device is gone, or holds no loader: the user hears of it rather than of nothing.
void TellBootEntryNotStarted(size_t entry);

// Does what a driver's callback asked for.
void HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);

}  // namespace frontend
