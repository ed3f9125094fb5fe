#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"

namespace boot {

// The prompts of the questions kept in `variable` whose answers in `answers` differ from those in
// each of the `others`, each prompt once, in the order of the pages.
std::vector<std::u16string> ChangedPrompts(engine::EngineVariable variable, ByteSpan answers,
                                           std::span<const ByteSpan> others);

}  // namespace boot
