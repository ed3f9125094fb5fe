#pragma once

// The record of the last save that went through the review, kept in BiosEventLog.

#include <span>
#include <string>
#include <vector>

#include "uefi/status.h"

namespace frontend {

// Replaces the log by the present time and the lines. Without lines it stays as it is.
EFI_STATUS WriteEventLog(std::span<const std::u16string> lines);

// The time stamp, and then the lines. Empty without a log.
std::vector<std::u16string> ReadEventLog();

}  // namespace frontend
