#include "boot/hooks/board_status.h"

#include "base/services.h"
#include "protocols/board_register.h"

namespace boot {

Result<BoardStatus> ReadBoardStatusRegister() {
  auto* registers = TRY(Require<BOARD_REGISTER_PROTOCOL>());
  uint8_t value = 0;
  TRY(registers->Read(registers, BOARD_REGISTER_PROTOCOL::kStatusRegister, &value));
  return BoardStatus{.memory_controller = static_cast<uint8_t>(value & 0x0F),
                     .flag = (value & 0x80) != 0};
}

}  // namespace boot
