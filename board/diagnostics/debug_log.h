#pragma once

#include "platform/text/format.h"

namespace board {

inline constexpr uint16_t kDebugPort = 0xE9;

// Writes one line to the debug port, which ./run saves as debug.log.
void LogLine(std::u16string_view line);

template <typename... Args>
void Log(std::u16string_view format, const Args&... args) {
  LogLine(platform::WideSPrint(format, args...));
}

}  // namespace board
