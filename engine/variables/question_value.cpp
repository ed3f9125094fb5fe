#include "engine/variables/question_value.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/byte_writer.h"
#include "engine/hii/languages.h"
#include "engine/hooks/hooks.h"
#include "engine/links.h"
#include "engine/model/control_value.h"
#include "engine/state.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/order_moves.h"
#include "engine/variables/variable_cache.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

// Variables that describe setup's own pages: a change there is not the user's change.
bool IsBookkeepingVariable(EngineVariable variable) {
  const size_t index = IndexOf(variable);
  return index == 4 || (index >= 9 && index <= 15) || (index >= 17 && index <= 20) || index == 22 ||
         (index >= 24 && index <= 30);
}

void NoteChange(EngineVariable variable) {
  if (IsBookkeepingVariable(variable)) return;
  CallHooks(HOOK_QUESTION_VALUE_SET);
  State().value_changed = true;
}

void LanguageValueToIndex(ByteSpan stored, MutableByteSpan value) {
  const std::string code = platform::AsciiField(stored);
  const std::vector<LanguageEntry>& languages = LanguageList();
  for (size_t position = 0; position < languages.size(); ++position) {
    if (languages[position].code != code) continue;
    std::fill(value.begin(), value.end(), 0);
    std::memcpy(value.data(), &position, std::min(value.size(), sizeof(uint16_t)));
    return;
  }
}

// The whole new content of the language variable or of an order, for one answer.
Result<Bytes> ExpandSpecialValue(EngineVariable variable, size_t offset, ByteSpan value) {
  uint16_t choice = 0;
  std::memcpy(&choice, value.data(), std::min(value.size(), sizeof(choice)));
  if (variable == EngineVariable::PlatformLang) {
    if (choice >= LanguageList().size()) return Error(EFI_INVALID_PARAMETER);
    return ByteWriter().AsciiString(LanguageList()[choice].code).Take();
  }
  const ByteSpan order = WorkingCache()->Get(variable);
  if (variable == EngineVariable::BootOrder) return ReorderBootOrderValue(order, offset, choice);
  if (variable == EngineVariable::DriverOrder)
    return ReorderDriverOrderValue(order, offset, choice);
  return ReorderLegacyOrderValue(order, offset, choice);
}

}  // namespace

bool IsOrderVariable(EngineVariable variable) {
  return variable == EngineVariable::BootOrder || variable == EngineVariable::DriverOrder ||
         variable == EngineVariable::LegacyDevOrder;
}

EFI_STATUS GetQuestionValue(EngineVariable variable, size_t offset, MutableByteSpan value,
                            ValueSource source) {
  const bool working = source == ValueSource::Working && WorkingCache() != nullptr;
  VariableCache& cache = working ? *WorkingCache() : StandardDefaults();
  TRY(ReadCacheBytes(cache, variable, offset, value));
  if (variable == EngineVariable::PlatformLang) {
    LanguageValueToIndex((WorkingCache() != nullptr ? *WorkingCache() : cache).Get(variable),
                         value);
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetQuestionValueQuiet(EngineVariable variable, size_t offset, ByteSpan value) {
  VariableCache* cache = WorkingCache();
  if (cache == nullptr) return EFI_NOT_READY;
  if (value.empty()) return EFI_INVALID_PARAMETER;
  if (variable != EngineVariable::PlatformLang && !IsOrderVariable(variable)) {
    return WriteCacheBytes(*cache, variable, offset, value);
  }
  Bytes expanded = TRY(ExpandSpecialValue(variable, offset, value));
  (*cache)[variable] = std::move(expanded);
  return EFI_SUCCESS;
}

EFI_STATUS SetQuestionValue(EngineVariable variable, size_t offset, ByteSpan value) {
  if (variable != EngineVariable::PlatformLang) {
    TRY(SetQuestionValueQuiet(variable, offset, value));
    NoteChange(variable);
    return EFI_SUCCESS;
  }
  // Drivers write their texts in the language that NVRAM holds: a language that cannot be stored
  // there is not taken, or the pages would be in one language and the drivers' texts in another.
  Bytes before = Copy(WorkingCache() != nullptr ? WorkingCache()->Get(variable) : ByteSpan());
  TRY(SetQuestionValueQuiet(variable, offset, value));
  RequestTextRedraw();
  if (const EFI_STATUS status = WriteEngineVariable(variable, WorkingCache()->Get(variable));
      IsError(status)) {
    (*WorkingCache())[variable] = std::move(before);
    return status;
  }
  NoteChange(variable);
  return EFI_SUCCESS;
}

EFI_STATUS SetVariableBytes(EngineVariable variable, size_t offset, ByteSpan bytes) {
  if (WorkingCache() == nullptr) return EFI_NOT_READY;
  TRY(WriteCacheBytes(*WorkingCache(), variable, offset, bytes));
  NoteChange(variable);
  return EFI_SUCCESS;
}

Result<uint64_t> GetQuestionNumber(EngineVariable variable, size_t offset, size_t width,
                                   ValueSource source) {
  uint64_t value = 0;
  const MutableByteSpan bytes = MutableBytesOf(value).first(std::min(width, sizeof(value)));
  TRY(GetQuestionValue(variable, offset, bytes, source));
  return value;
}

EFI_STATUS SetQuestionNumber(EngineVariable variable, size_t offset, size_t width, uint64_t value) {
  return SetQuestionValue(variable, offset, BytesOf(value).first(std::min(width, sizeof(value))));
}

bool HasStoredString(const ControlRecord& control) {
  const size_t first_character = std::min(GetStorageWidth(control), sizeof(char16_t));
  return GetQuestionNumber(control.variable, control.offset, first_character).value_or(0) != 0;
}

Bytes EncodePasswordCopy(std::u16string_view password, size_t size) {
  std::u16string buffer(size / sizeof(char16_t), u'\0');
  password.copy(buffer.data(), buffer.size());
  if (!password.empty() && password.front() != u'\0') {
    CallHooksWithArgs(HOOK_ENCODE_PASSWORD, nullptr, buffer);
  }
  Bytes encoded = Copy(ElementBytes(buffer));
  encoded.resize(size);
  platform::SecureFreeString(buffer);
  return encoded;
}

}  // namespace engine
