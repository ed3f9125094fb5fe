#pragma once

#include "base/result.h"

namespace boot {

struct BoardStatus {
  // 1: the DRAM controller of family 15h; 2 and 3: the unified controller of family 17h, with its
  // two channels in opposite orders.
  uint8_t memory_controller;
  bool flag;
};

// EFI_NOT_FOUND on a board without the register protocol.
Result<BoardStatus> ReadBoardStatusRegister();

}  // namespace boot
