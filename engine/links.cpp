#include "engine/links.h"

#include "base/resident.h"

namespace engine {

EngineLinks& Links() { return Resident<EngineLinks>(); }

void RequestTextRedraw() {
  if (Links().text_browser) Links().text_browser->RequestRedraw();
}

}  // namespace engine
