#include "driver/wiring/wiring.h"

namespace driver {

void ConnectSubsystems() { ConnectPostScreen(); }

}  // namespace driver
