#include "frontend/review/event_log.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/services.h"
#include "frontend/session/resume_requests.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

// Terminated texts, one after the other.
constexpr platform::VariableName kBiosEventLog{u"BiosEventLog", kFrontEndVariableGuid};

std::u16string TimeStamp() {
  EFI_TIME now{};
  Runtime().GetTime(&now, nullptr);
  return platform::WideSPrint(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day,
                              now.Hour, now.Minute, now.Second);
}

}  // namespace

EFI_STATUS WriteEventLog(std::span<const std::u16string> lines) {
  if (lines.empty()) return EFI_SUCCESS;
  ByteWriter log;
  log.Ucs2String(TimeStamp());
  for (const std::u16string& line : lines) log.Ucs2String(line);
  return platform::WriteVariable(kBiosEventLog, platform::kStoredRuntimeVariable, log.Take());
}

std::vector<std::u16string> ReadEventLog() {
  std::vector<std::u16string> texts;
  const auto log = platform::ReadVariableAlloc(kBiosEventLog);
  if (!log) return texts;
  ByteReader in(log->bytes());
  while (Result<std::u16string> text = in.Ucs2String()) texts.push_back(std::move(*text));
  return texts;
}

}  // namespace frontend
