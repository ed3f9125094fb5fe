#include "driver/wiring/wiring.h"

namespace driver {

void ConnectSubsystems() {
  ConnectFrontEnd();
  ConnectOptionLists();
  ConnectPostScreen();
  ConnectTextBrowser();
}

}  // namespace driver
