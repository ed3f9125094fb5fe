#include "engine/storage/question_storage.h"

#include <algorithm>
#include <map>
#include <vector>

#include "base/byte_reader.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/storage/hii_context.h"
#include "engine/storage/varstore.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

struct AnswerPlace {
  size_t offset;
  size_t width;
};

using AnswersByVariable = std::map<EngineVariable, std::vector<AnswerPlace>>;

// One place of an order means nothing without the others, so only a full save or discard moves it.
bool MovesOnItsOwn(const ControlRecord& control) {
  return control.HasStorage() && !IsOrderVariable(control.variable);
}

// The answers of a page and of every page that its submenus lead to.
Result<AnswersByVariable> CollectAnswers(PageIndex first) {
  AnswersByVariable answers;
  std::vector<bool> visited(PageCount());
  std::vector<Ref<PageRecord>> pending{TRY(GetPageRecord(first))};
  visited[first] = true;
  // A link that leads nowhere names the main page, from which every other page is reached.
  visited[kMainPage] = true;

  while (!pending.empty()) {
    const Ref<PageRecord> page = std::move(pending.back());
    pending.pop_back();
    for (const ControlRecord& control : page->controls) {
      if (!control.opcode()) continue;
      if (control.IsSubmenu()) {
        const PageIndex next = control.destination_page;
        if (next >= visited.size() || visited[next]) continue;
        visited[next] = true;
        pending.push_back(TRY(GetPageRecord(next)));
      } else if (const size_t width = GetStorageWidth(control);
                 width != 0 && MovesOnItsOwn(control)) {
        answers[control.variable].push_back({control.offset, width});
      }
    }
  }
  return answers;
}

// Copies as much of each answer as `from` holds.
void CopyAnswers(const std::vector<AnswerPlace>& places, ByteSpan from, Bytes& to) {
  for (const AnswerPlace& place : places) {
    const size_t end = std::min(place.offset + place.width, from.size());
    if (end <= place.offset) continue;
    to.resize(std::max(to.size(), end));
    for (size_t i = place.offset; i < end; ++i) to[i] = from[i];
  }
}

// A variable that NVRAM does not have yet stands at its defaults, as it does in the working cache.
std::optional<Bytes> StoredOrDefault(EngineVariable variable) {
  auto stored = ReadEngineVariable(variable);
  const VariableRecord* record = GetVariableRecord(variable);
  if (stored || record == nullptr) return stored;
  if (!IsDirectVariable(variable, *record) && !record->flags.cache_only) return std::nullopt;
  Bytes value = Copy(StandardDefaults().Get(variable));
  value.resize(std::max<size_t>(value.size(), record->size));
  return value;
}

// Runs `move(variable, places, stored value)` once for each variable behind the page's answers.
template <typename Move>
EFI_STATUS MovePageValues(PageIndex page, Move move) {
  if (WorkingCache() == nullptr) return EFI_NOT_READY;
  EFI_STATUS result = EFI_SUCCESS;
  for (const auto& [variable, places] : TRY(CollectAnswers(page))) {
    auto stored = StoredOrDefault(variable);
    const EFI_STATUS status = stored ? move(variable, places, *stored) : EFI_NOT_FOUND;
    if (!IsError(result)) result = status;
  }
  return result;
}

Result<Bytes> ReadStoredAnswer(const ControlRecord& control, size_t width) {
  const VariableRecord* record = GetVariableRecord(control.variable);
  if (record == nullptr) return Error(EFI_NOT_FOUND);
  if (!IsDirectVariable(control.variable, *record)) {
    if (control.offset + width > record->size) return Error(EFI_BAD_BUFFER_SIZE);
    return ReadVarstoreByConfig(control.variable, control.offset, width);
  }
  const Bytes stored = ReadEngineVariable(control.variable).value_or(Bytes());
  ByteReader in(stored);
  TRY(in.Skip(control.offset));
  return Copy(TRY(in.Bytes(width)));
}

bool IsRefreshable(ControlType type) {
  return type == ControlType::OneOf || type == ControlType::Checkbox ||
         type == ControlType::Numeric || type == ControlType::Password ||
         type == ControlType::OrderedList || type == ControlType::String;
}

}  // namespace

EFI_STATUS RefreshQuestionValue(const ControlRecord& control) {
  if (GetDateTimeStorage(control.opcode()) != DateTimeStorage::Variable) return EFI_SUCCESS;
  if (!IsRefreshable(control.type)) return EFI_UNSUPPORTED;

  if (MovesOnItsOwn(control)) {
    const auto stored = ReadStoredAnswer(control, GetStorageWidth(control));
    if (!stored || WorkingCache() == nullptr) return EFI_SUCCESS;
    Bytes cached(stored->size());
    ReadCacheBytes(*WorkingCache(), control.variable, control.offset, cached);
    if (cached != *stored) {
      return WriteCacheBytes(*WorkingCache(), control.variable, control.offset, *stored);
    }
  }
  // A form set that is not open hears RETRIEVE when it opens.
  if (!control.flags.callback || !IsFormSetOpen(control.handle)) return EFI_SUCCESS;
  return RunQuestionCallback(control, control.question_id, CallbackMode::Retrieve);
}

EFI_STATUS WriteBackPageValues(uint16_t page) {
  return MovePageValues(page, [](EngineVariable variable, const auto& places, Bytes& stored) {
    CopyAnswers(places, WorkingCache()->Get(variable), stored);
    return StoreEngineVariable(variable, stored);
  });
}

EFI_STATUS ReloadPageValues(uint16_t page) {
  return MovePageValues(page, [](EngineVariable variable, const auto& places, Bytes& stored) {
    CacheEntry& entry = (*WorkingCache())[variable];
    if (entry.empty()) entry = stored;
    CopyAnswers(places, stored, entry);
    return EFI_SUCCESS;
  });
}

EFI_STATUS RouteActionConfig(const ControlRecord& control) {
  const Opcode opcode = control.opcode();
  if (!opcode) return EFI_UNSUPPORTED;
  if (opcode.code() != IfrOp::Action || opcode.length() != sizeof(EFI_IFR_ACTION)) {
    return EFI_SUCCESS;
  }
  const auto config = GetHiiString(control.handle, opcode.As<EFI_IFR_ACTION>().QuestionConfig);
  if (!config || config->empty()) return EFI_SUCCESS;
  const ScopedHiiContext context(control.handle, control.variable);
  return RouteConfig(*config);
}

}  // namespace engine
