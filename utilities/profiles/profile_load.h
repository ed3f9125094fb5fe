#pragma once

#include <optional>

#include "engine/model/control_record.h"
#include "protocols/setup_access.h"

namespace utilities {

struct ProfileLoad {
  OcProfileResult result;
  // Set when the load was undone because it gave this question an answer that it does not allow.
  std::optional<engine::ControlRecord> refused_by;
};

// Lets the callback apply a profile to the working answers, and keeps of it only what setup itself
// would let the user choose. The callback cannot be trusted with that: a checksum in a file proves
// nothing against a person who edits it. So when the callback reports success:
// - bytes that no question owns are put back as they were;
// - with the user's rights, what the user may not change is put back too, as loading defaults does;
// - an answer that its question does not allow undoes the whole load.
// When the callback reports a failure, whatever it changed is undone as well.
ProfileLoad LoadWithinQuestions(OcProfileCallback callback, size_t size, void* buffer);

}  // namespace utilities
