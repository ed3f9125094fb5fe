#pragma once

#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"

namespace boot {

// The prompts of the questions kept in `variable` whose answers differ between the two values of
// the store, each once, in the order of the pages.
std::vector<std::u16string> ChangedPrompts(engine::EngineVariable variable, ByteSpan answers,
                                           ByteSpan stored);

}  // namespace boot
