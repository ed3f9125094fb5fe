#include "engine/model/access_level.h"

#include "base/resident.h"

namespace engine {

AccessLevel GetAccessLevel() { return Resident<AccessLevel>(); }

void SetAccessLevel(AccessLevel level) { Resident<AccessLevel>() = level; }

}  // namespace engine
