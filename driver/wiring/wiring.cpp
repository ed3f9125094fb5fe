#include "driver/wiring/wiring.h"

namespace driver {

void ConnectSubsystems() {}

}  // namespace driver
