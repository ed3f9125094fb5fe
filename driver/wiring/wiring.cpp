#include "driver/wiring/wiring.h"

namespace driver {

void ConnectSubsystems() {
  ConnectFrontEnd();
  ConnectMaintenanceUtilities();
  ConnectOptionLists();
  ConnectPostScreen();
  ConnectTextBrowser();
}

}  // namespace driver
