#include "platform/firmware/signals.h"

#include "base/byte_writer.h"
#include "base/owners.h"
#include "platform/text/strings.h"

namespace platform {
namespace {

constexpr size_t kMaxDebugText = 256;

void EFIAPI IgnoreNotify(EFI_EVENT /*event*/, void* /*context*/) {}

}  // namespace

void SignalStageGuid(const Guid& stage) {
  const auto removed_at_once = InstalledProtocol::Install(nullptr, stage, nullptr);
}

EFI_STATUS SignalEventGroup(const Guid& group) {
  const Event member = TRY(Event::InGroup(group, IgnoreNotify));
  member.Signal();
  return EFI_SUCCESS;
}

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value) {
  const auto* reporter = TRY(Require<EFI_STATUS_CODE_PROTOCOL>());
  return reporter->ReportStatusCode(type, value, 0, nullptr, nullptr);
}

void ReportDebugText(DebugLevel level, std::u16string_view text) {
  const auto* reporter = Locate<EFI_STATUS_CODE_PROTOCOL>();
  if (reporter == nullptr) return;
  const std::string ascii = ToAscii(text.substr(0, kMaxDebugText));
  const auto size = static_cast<uint16_t>(sizeof(level) + ascii.size() + 1);
  ByteWriter data;
  data.Write(EFI_STATUS_CODE_DATA{sizeof(EFI_STATUS_CODE_DATA), size, kDebugTextGuid});
  data.Write(level).AsciiString(ascii);
  reporter->ReportStatusCode(EFI_DEBUG_CODE, 0, 0, nullptr,
                             reinterpret_cast<const EFI_STATUS_CODE_DATA*>(data.bytes().data()));
}

}  // namespace platform
