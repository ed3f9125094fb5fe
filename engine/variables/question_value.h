#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/model/engine_variable.h"

// The answers of questions in the working cache. A question's width is the size of its span.
namespace engine {

struct ControlRecord;

enum class ValueSource { Working, StandardDefaults };

// Without a working cache the standard defaults answer. The language variable reads as a position
// in LanguageList().
EFI_STATUS GetQuestionValue(EngineVariable variable, size_t offset, MutableByteSpan value,
                            ValueSource source = ValueSource::Working);

// Stores an answer, runs HOOK_QUESTION_VALUE_SET and sets `value_changed` (neither for the
// engine's bookkeeping variables). Four variables take a 16-bit value that is not stored as it is:
// for the language it is a position in LanguageList(), whose code goes to NVRAM at once; for the
// boot, driver and legacy orders it is the entry that moves to `offset`.
EFI_STATUS SetQuestionValue(EngineVariable variable, size_t offset, ByteSpan value);

// Changes the cache like SetQuestionValue, and does nothing else.
EFI_STATUS SetQuestionValueQuiet(EngineVariable variable, size_t offset, ByteSpan value);

// The same for numbers of 1 to 8 bytes.
Result<uint64_t> GetQuestionNumber(EngineVariable variable, size_t offset, size_t width,
                                   ValueSource source = ValueSource::Working);
EFI_STATUS SetQuestionNumber(EngineVariable variable, size_t offset, size_t width, uint64_t value);

// Like SetQuestionValue, but the bytes are stored as they are, whatever the variable.
EFI_STATUS SetVariableBytes(EngineVariable variable, size_t offset, ByteSpan bytes);

// True for the boot, driver and legacy orders, where one answer moves others.
bool IsOrderVariable(EngineVariable variable);

// Whether a string or password question holds any text.
bool HasStoredString(const ControlRecord& control);

// A password as a question of `size` bytes stores it: padded with zeros and then, unless it is
// empty, encoded by HOOK_ENCODE_PASSWORD.
Bytes EncodePasswordCopy(std::u16string_view password, size_t size);

}  // namespace engine
