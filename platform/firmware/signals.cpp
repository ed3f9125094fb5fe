#include "platform/firmware/signals.h"

#include "base/owners.h"

namespace platform {
namespace {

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

}  // namespace platform
