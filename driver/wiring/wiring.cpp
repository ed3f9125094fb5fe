#include "driver/wiring/wiring.h"

namespace driver {

void ConnectSubsystems() {
  ConnectOptionLists();
  ConnectPostScreen();
}

}  // namespace driver
