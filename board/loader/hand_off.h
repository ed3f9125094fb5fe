#pragma once

#include "uefi/status.h"

namespace board {

// Does what a real board's early phase does for the two special boots, which the emulator is asked
// for with a file: "opt/kesto/capsule" is handed over for a flash-update boot, and
// "opt/kesto/recovery" stands for the recovery button. Either is obeyed once, and not again after
// the reset that follows it.
EFI_STATUS PrepareSpecialBoot();

}  // namespace board
