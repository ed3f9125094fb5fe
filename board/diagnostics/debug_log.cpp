/*
 * Sends a line as ASCII to the debug port, one byte per write, newline last.
 */
#include "board/diagnostics/debug_log.h"

#include "platform/hardware/hardware.h"
#include "platform/text/strings.h"

namespace board {

void LogLine(std::u16string_view line) {
  for (const char c : platform::ToAscii(line) + '\n') platform::WritePort8(kDebugPort, c);
}

}  // namespace board
