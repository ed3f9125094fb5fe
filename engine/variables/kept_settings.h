#pragma once

// Settings that an operating system may write are kept twice: in their own variables, which it can
// reach, and in copies that only the firmware can read. While an administrator password is
// installed, what was written to a setting behind the firmware's back is put back from its copy.

#include <cstddef>

#include "base/bytes.h"
#include "engine/model/variable_record.h"
#include "platform/firmware/variables.h"

namespace engine {

// Stored settings that outside code can write: those with runtime access that a save writes, but
// for the standard boot variables and the boot orders, which belong to the operating system too.
// `attributes` are those that it is written with.
bool IsKeptSetting(EngineVariable variable, const VariableRecord& record, uint32_t attributes);

// Writes a setting and its copy. Without its copy the value would not outlast the next start, so a
// refused copy fails the write.
EFI_STATUS WriteKeptSetting(const platform::VariableName& variable, uint32_t attributes,
                            ByteSpan data);

// Records the value that the board has been asked to give a setting itself at the next start.
void KeepSettingCopy(const platform::VariableName& variable, uint32_t attributes, ByteSpan data);

// Copies every kept setting as it is now: called before the firmware hands the machine to code
// that is not its own, which may write them from then on.
void KeepSettings();

struct PutBackOutcome {
  size_t put_back = 0;
  size_t failed = 0;
};

// Makes every setting that has a copy equal to it again. Copies that the firmware did not write
// are deleted, unread.
PutBackOutcome PutBackSettings();

}  // namespace engine
