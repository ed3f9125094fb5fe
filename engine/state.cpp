#include "engine/state.h"

#include "base/resident.h"

namespace engine {

EngineState& State() { return Resident<EngineState>(); }

}  // namespace engine
