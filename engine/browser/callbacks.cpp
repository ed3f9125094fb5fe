#include "engine/browser/callbacks.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/owners.h"
#include "base/resident.h"
#include "engine/browser/callback_value.h"
#include "engine/browser/console_watch.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/protocols.h"
#include "engine/hii/string_cache.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/links.h"
#include "engine/model/control_value.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/storage/hii_context.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

// What the working cache held for a question at one moment.
class Snapshot {
 public:
  explicit Snapshot(const ControlRecord& control)
      : variable_(control.variable), offset_(control.offset), bytes_(GetStorageWidth(control)) {
    if (IsOrderVariable(variable_)) {  // An edit moves the other places too.
      bytes_ = GetCachedVariableCopy(variable_).value_or(Bytes());
    } else {
      GetQuestionValue(variable_, offset_, bytes_);
    }
  }

  bool IsOf(const ControlRecord& control) const {
    return variable_ == control.variable && offset_ == control.offset;
  }

  void PutBack() const {
    if (WorkingCache() == nullptr) return;
    if (variable_ == EngineVariable::PlatformLang) {
      SetQuestionValue(variable_, offset_, bytes_);  // The edit has reached NVRAM already.
    } else {
      WriteCacheBytes(*WorkingCache(), variable_, IsOrderVariable(variable_) ? 0 : offset_, bytes_);
    }
  }

 private:
  EngineVariable variable_;
  size_t offset_;
  Bytes bytes_;
};

struct PendingEdit {
  std::optional<Snapshot> before;
  std::optional<Bytes> staged;
};

std::optional<EFI_BROWSER_ACTION> ActionOf(CallbackMode mode) {
  switch (mode) {
    case CallbackMode::Change:
      return EFI_BROWSER_ACTION_CHANGING;
    case CallbackMode::Retrieve:
      return EFI_BROWSER_ACTION_RETRIEVE;
    case CallbackMode::FormOpen:
      return EFI_BROWSER_ACTION_FORM_OPEN;
    case CallbackMode::FormClose:
      return EFI_BROWSER_ACTION_FORM_CLOSE;
    case CallbackMode::StandardDefault:
      return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case CallbackMode::ManufacturingDefault:
      return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return std::nullopt;
}

EFI_STATUS CallDriver(EFI_HII_HANDLE handle, EFI_BROWSER_ACTION action, uint16_t question_id,
                      uint8_t type, EFI_IFR_TYPE_VALUE* value,
                      EFI_BROWSER_ACTION_REQUEST& request) {
  const auto* access = TRY(GetConfigAccess(handle));
  const ConfigAccessCall call;
  const ConsoleWatch console;
  return access->Callback(access, action, question_id, type, value, &request);
}

// One question on its way through its driver's callback.
class QuestionCall {
 public:
  QuestionCall(ControlRecord control, uint16_t question_id, PendingEdit edit)
      : control_(std::move(control)), question_id_(question_id), edit_(std::move(edit)) {
    if (edit_.before && !edit_.before->IsOf(control_)) edit_.before.reset();
    if (control_.type != ControlType::Password) edit_.staged.reset();
  }

  EFI_STATUS Run(EFI_BROWSER_ACTION action) {
    CallbackValue value(control_, TakeAnswer());
    const Snapshot edited(control_);
    if (edit_.before) edit_.before->PutBack();
    if (!value.ok()) return EFI_OUT_OF_RESOURCES;
    TRY(GetConfigAccess(control_.handle));

    const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
    State().values_reloaded = false;
    EFI_STATUS status = Invoke(action, value.type(), value.get());
    if (changing && status == EFI_UNSUPPORTED) status = EFI_SUCCESS;  // Not handled is no veto.
    const bool discarded = std::exchange(State().values_reloaded, false);

    if ((!IsError(status) || status == EFI_NOT_FOUND) && !discarded) {
      if (edit_.before && IsOrderVariable(control_.variable)) edited.PutBack();
      TRY(Store(value));
    }
    if (IsError(status) || !changing || control_.IsSubmenu()) return status;
    Invoke(EFI_BROWSER_ACTION_CHANGED, value.type(), value.get());
    return EFI_SUCCESS;
  }

  EFI_STATUS Invoke(EFI_BROWSER_ACTION action, uint8_t type, EFI_IFR_TYPE_VALUE* value) const {
    const ScopedHiiContext context(control_.handle, control_.variable);
    return InvokeConfigAccessCallback(control_.handle, question_id_, type, value, action);
  }

 private:
  // Empty for actions and links, which have no answer.
  Bytes TakeAnswer() {
    if (edit_.staged) return std::move(*edit_.staged);
    Bytes answer(GetStorageWidth(control_));
    readable_ = !IsError(GetQuestionValue(control_.variable, control_.offset, answer));
    return answer;
  }

  EFI_STATUS Store(const CallbackValue& value) const {
    Bytes answer = value.Returned();
    const OnExit wipe([&] { Wipe(answer); });
    const bool is_new = edit_.staged || !SameBytes(answer, value.given());
    // Zeros that only stood in for an unreadable store must not be saved into it.
    if (answer.empty() || (!is_new && !readable_)) return EFI_SUCCESS;
    // The language is in NVRAM already, and a code that is not listed has no position to store.
    if (!is_new && !edit_.before && control_.variable == EngineVariable::PlatformLang) {
      return EFI_SUCCESS;
    }
    // A password from the cache is encoded already; encoding it again would give the clear text.
    if (!is_new || control_.type != ControlType::Password || !IsPasswordEncoded(control_)) {
      return SetQuestionValue(control_.variable, control_.offset, answer);
    }
    std::u16string text = platform::Ucs2Field(answer);
    const Bytes encoded = EncodePasswordCopy(text, answer.size());
    platform::SecureFreeString(text);
    return SetQuestionValue(control_.variable, control_.offset, encoded);
  }

  // A copy, as the caller's record may not outlive what the driver asks the front end to do.
  ControlRecord control_;
  uint16_t question_id_;
  PendingEdit edit_;
  bool readable_ = true;
};

template <typename Chosen>
void RunCallbacksWhere(CallbackMode mode, const Chosen& chosen) {
  const ScopedValue in_callback(State().in_config_callback, true);
  SnapshotQuestionValue(nullptr);
  StageNewQuestionValue(nullptr, {});
  for (const Ref<PageRecord>& page : AllPages()) {
    for (const ControlRecord& control : page->controls) {
      // A driver may take its forms away while it is called.
      if (page->InUse() && control.flags.callback && chosen(page->handle)) {
        RunQuestionCallback(control, control.question_id, mode);
      }
    }
  }
}

}  // namespace

void SnapshotQuestionValue(const ControlRecord* control) {
  std::optional<Snapshot>& before = Resident<PendingEdit>().before;
  before.reset();
  if (control != nullptr && control->flags.callback) before.emplace(*control);
}

void StageNewQuestionValue(const ControlRecord* control, ByteSpan value) {
  std::optional<Bytes>& staged = Resident<PendingEdit>().staged;
  if (staged) Wipe(*staged);
  staged.reset();
  if (control == nullptr || !control->flags.callback) return;
  staged.emplace(GetStorageWidth(*control));
  std::copy_n(value.begin(), std::min(value.size(), staged->size()), staged->begin());
}

EFI_STATUS RunQuestionCallback(const ControlRecord& control, uint16_t question_id,
                               CallbackMode mode) {
  QuestionCall call(control, question_id, std::exchange(Resident<PendingEdit>(), {}));
  const auto action = ActionOf(mode);
  if (!action) return EFI_UNSUPPORTED;
  if (control.handle == OwnStrings()) return EFI_SUCCESS;
  if (mode != CallbackMode::FormOpen) return call.Run(*action);
  EFI_IFR_TYPE_VALUE nothing{};
  return call.Invoke(*action, EFI_IFR_TYPE_UNDEFINED, &nothing);
}

void RunCallbacksForAllQuestions(CallbackMode mode) { RunCallbacksWhere(mode, IsFormSetOpen); }

void RunCallbacksForFormSet(CallbackMode mode, EFI_HII_HANDLE handle) {
  RunCallbacksWhere(mode, [handle](EFI_HII_HANDLE each) { return each == handle; });
}

EFI_STATUS RunPromptCallback(const ControlRecord& control, uint16_t question_id) {
  EFI_IFR_TYPE_VALUE value{};
  value.string = GetPromptStringId(control.opcode());
  return QuestionCall(control, question_id, {})
      .Invoke(EFI_BROWSER_ACTION_CHANGING, EFI_IFR_TYPE_OTHER, &value);
}

EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE handle, uint16_t question_id, uint64_t value) {
  alignas(uint64_t) EFI_IFR_TYPE_VALUE argument{};
  argument.u64 = value;
  EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
  CallDriver(handle, EFI_BROWSER_ACTION_CHANGED, question_id, EFI_IFR_TYPE_NUM_SIZE_64, &argument,
             ignored);
  return ClearRemovedPageMarks();
}

EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t question_id, uint8_t type,
                                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  TRY(CallDriver(handle, action, question_id, type, value, request));
  const EFI_STATUS status = ClearRemovedPageMarks();
  if (request == EFI_BROWSER_ACTION_REQUEST_NONE || !Links().front_end) return status;
  return Links().front_end->HandleBrowserActionRequest(request);
}

}  // namespace engine
