#pragma once

#include <memory>

#include "base/resident.h"

namespace utilities {

// What the update utility's Internet buttons lead to. Without it, they are disabled.
class InternetRoute {
 public:
  virtual ~InternetRoute() = default;

  // Whether the network stack runs. When it does not, offers to switch it on and restart.
  virtual bool EnableNetworkStack() = 0;
  virtual void StartInternetUpdate() = 0;
};

// Set from driver/wiring/.
inline std::unique_ptr<InternetRoute>& InternetRouteLink() {
  return Resident<std::unique_ptr<InternetRoute>>();
}

}  // namespace utilities
