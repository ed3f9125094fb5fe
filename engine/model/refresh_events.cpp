#include "engine/model/refresh_events.h"

#include <memory>

#include "base/owners.h"
#include "base/resident.h"
#include "engine/browser/callbacks.h"
#include "engine/hii/string_cache.h"
#include "engine/storage/question_storage.h"

namespace engine {
namespace {

struct RefreshEventEntry {
  ControlRecord control;
  bool signalled = false;
  Event event;
};

// By pointer, as each event knows the address of its entry.
using RefreshEvents = std::vector<std::unique_ptr<RefreshEventEntry>>;

EFI_STATUS OnRefreshEvent(const ControlRecord& control) {
  const EFI_STATUS status = RefreshQuestionValue(control);
  if (!control.flags.callback) return status;
  SnapshotQuestionValue(&control);
  return RunQuestionCallback(control, control.question_id, CallbackMode::Change);
}

}  // namespace

EFI_STATUS RegisterRefreshEvent(const ControlRecord& control) {
  const Opcode refresh = control.opcode().Find(IfrOp::RefreshId);
  auto entry = std::make_unique<RefreshEventEntry>();
  entry->control = control;
  auto event = Event::InGroup(refresh.As<EFI_IFR_REFRESH_ID>().RefreshEventGroupId, SetFlagNotify,
                              &entry->signalled);
  if (!event) return EFI_UNSUPPORTED;
  entry->event = std::move(*event);
  Resident<RefreshEvents>().push_back(std::move(entry));
  return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(Resident<RefreshEvents>(),
                [handle](const auto& entry) { return entry->control.handle == handle; });
}

void CloseRefreshEvents() { Resident<RefreshEvents>().clear(); }

std::vector<PageIndex> RefreshSignalledQuestions() {
  std::vector<ControlRecord> due;
  for (const auto& entry : Resident<RefreshEvents>()) {
    if (!entry->signalled) continue;
    entry->signalled = false;
    due.push_back(entry->control);
  }
  // The driver that signalled may have written new texts for its questions too.
  if (!due.empty()) ForgetHiiStrings();
  std::vector<PageIndex> pages;
  for (const ControlRecord& control : due) {
    if (!IsError(OnRefreshEvent(control))) pages.push_back(control.page);
  }
  return pages;
}

}  // namespace engine
