#pragma once

// The volatile variables that the conditions and the lists of mainboard.form depend on.

#include <cstdint>

namespace board {

class FormDriver;

enum class LoadOptionKind : uint8_t { Boot, Driver };

// Counts the drivers with a health report and names the load options that can be deleted. The key
// databases' states are the setup driver's to work out.
void PublishFormStatus(FormDriver& driver);

// Takes a deleted option off the list of those that can be deleted, until changes are discarded.
void WithdrawLoadOption(LoadOptionKind kind, uint16_t number);

}  // namespace board
