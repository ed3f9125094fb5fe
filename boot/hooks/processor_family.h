#pragma once

#include <optional>

#include "base/bytes.h"

namespace boot {

// The family fields of the processor signature.
enum class ProcessorFamily : uint32_t { Desktop = 0x00800F00, WithGraphics = 0x00810F00 };

// On a processor of that family in the board's socket, keeps a copy of the processor maker's
// settings as they are when setup starts.
void CopyProcessorFamilyVariable(ProcessorFamily family);

template <ProcessorFamily kFamily>
void CopyProcessorFamilyVariableHook() {
  CopyProcessorFamilyVariable(kFamily);
}

// Nothing until a copy was made.
const std::optional<Bytes>& ProcessorFamilyCopy(ProcessorFamily family);

}  // namespace boot
