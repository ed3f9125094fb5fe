#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "uefi/hii_config_access.h"
#include "uefi/types.h"

// Calling the drivers that own questions with the callback flag. An edit of such a question is
//   SnapshotQuestionValue(&control); SetQuestionValue(...); RunQuestionCallback(..., Change);
// The driver then sees the new value as its argument and the old one in the browser's data.
namespace engine {

struct ControlRecord;

enum class CallbackMode : uint32_t {
  Change = 1,  // CHANGING, and CHANGED when the driver agrees.
  Retrieve = 2,
  FormOpen = 3,
  FormClose = 4,
  StandardDefault = 0x1000,
  ManufacturingDefault = 0x1001,
};

// Remembers the value before an edit of a question with the callback flag. Null only forgets.
void SnapshotQuestionValue(const ControlRecord* control);
// Keeps the clear text of a new password for the callback, as the cache may hold it encoded. Null
// only forgets.
void StageNewQuestionValue(const ControlRecord* control, ByteSpan value);

// Calls the driver and stores the value that it hands back; when it refuses, the snapshot stays in
// the cache. Uses up the snapshot and the staged value. A driver that does not handle CHANGING has
// agreed; in the other modes EFI_UNSUPPORTED is returned to the caller.
EFI_STATUS RunQuestionCallback(const ControlRecord& control, uint16_t question_id,
                               CallbackMode mode);

// For every question with the callback flag on every page in use of the open form sets.
void RunCallbacksForAllQuestions(CallbackMode mode);
// The same for the questions of one form set, open or not.
void RunCallbacksForFormSet(CallbackMode mode, EFI_HII_HANDLE handle);

// CHANGING with the question's prompt string as the value.
EFI_STATUS RunPromptCallback(const ControlRecord& control, uint16_t question_id);

// CHANGED with a 64-bit value, for a question that the front end changed itself.
EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE handle, uint16_t question_id, uint64_t value);

// The bare call. `type` is an EFI_IFR_TYPE_*. An action request goes to the front end.
EFI_STATUS InvokeConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t question_id, uint8_t type,
                                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action);

}  // namespace engine
