#pragma once

#include "uefi/status.h"

namespace board {

// Publishes console control, the last protocol that the POST screen waits for. In graphics mode
// the text console is kept from drawing.
EFI_STATUS StartConsoleControl();

}  // namespace board
