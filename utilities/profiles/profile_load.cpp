#include "utilities/profiles/profile_load.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/question_limits.h"
#include "engine/variables/kept_from_user.h"
#include "engine/variables/variable_cache.h"

namespace utilities {
namespace {

using engine::ControlRecord;
using engine::EngineVariable;
using engine::VariableCache;

using Snapshot = std::vector<Bytes>;

Snapshot TakeSnapshot(const VariableCache& working) {
  Snapshot snapshot;
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    snapshot.push_back(Copy(working.Get(engine::VariableAt(index))));
  }
  return snapshot;
}

void PutBack(VariableCache& working, const Snapshot& snapshot) {
  for (size_t index = 0; index < snapshot.size(); ++index) {
    const EngineVariable variable = engine::VariableAt(index);
    if (!SameBytes(working.Get(variable), snapshot[index])) working[variable] = snapshot[index];
  }
}

// The questions that keep their answers in the variable, by the bytes that they take.
using Owners = std::map<std::pair<size_t, size_t>, std::vector<ControlRecord>>;

Owners OwnersOf(EngineVariable variable, size_t size) {
  Owners owners;
  for (const auto& page : engine::AllPages()) {
    if (!page->InUse()) continue;
    for (const ControlRecord& control : page->controls) {
      if (!control.opcode() || control.variable != variable) continue;
      const size_t offset = engine::GetQuestionVarOffset(control);
      const size_t width = engine::GetStorageWidth(control);
      if (width != 0 && offset + width <= size) owners[{offset, width}].push_back(control);
    }
  }
  return owners;
}

// Puts back the changed bytes that no question owns, and gives the first question whose changed
// answer no question on those bytes allows.
std::optional<ControlRecord> ReviewVariable(MutableByteSpan now, ByteSpan before,
                                            EngineVariable variable) {
  const Owners owners = OwnersOf(variable, now.size());
  std::vector<bool> owned(now.size(), false);
  std::optional<ControlRecord> refused_by;
  for (const auto& [place, controls] : owners) {
    const auto [offset, width] = place;
    std::fill_n(owned.begin() + static_cast<ptrdiff_t>(offset), width, true);
    const ByteSpan answer = ByteSpan(now).subspan(offset, width);
    if (refused_by || SameBytes(answer, before.subspan(offset, width))) continue;
    const bool allowed = std::ranges::any_of(controls, [&](const ControlRecord& control) {
      return engine::QuestionAllows(control, answer);
    });
    if (!allowed) refused_by = controls.front();
  }
  for (size_t i = 0; i < now.size(); ++i) {
    if (!owned[i]) now[i] = before[i];
  }
  return refused_by;
}

std::optional<ControlRecord> Review(VariableCache& working, const Snapshot& snapshot) {
  for (size_t index = 0; index < snapshot.size(); ++index) {
    const EngineVariable variable = engine::VariableAt(index);
    const Bytes& before = snapshot[index];
    if (SameBytes(working.Get(variable), before)) continue;
    Bytes& now = working[variable];
    // A profile fills the stores that exist; it does not make or resize one.
    if (now.size() != before.size()) {
      now = before;
      continue;
    }
    if (auto refused_by = ReviewVariable(now, before, variable)) return refused_by;
  }
  return std::nullopt;
}

}  // namespace

ProfileLoad LoadWithinQuestions(OcProfileCallback callback, size_t size, void* buffer) {
  VariableCache* working = engine::WorkingCache();
  if (working == nullptr) return {callback(OcProfileMode::Load, &size, &buffer), std::nullopt};
  const Snapshot snapshot = TakeSnapshot(*working);
  OcProfileResult result;
  {
    const engine::KeptFromUser kept;
    result = callback(OcProfileMode::Load, &size, &buffer);
  }
  std::optional<ControlRecord> refused_by;
  if (result == OcProfileResult::Done) refused_by = Review(*working, snapshot);
  if (result != OcProfileResult::Done || refused_by) PutBack(*working, snapshot);
  return {result, std::move(refused_by)};
}

}  // namespace utilities
