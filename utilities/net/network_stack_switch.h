#pragma once

namespace utilities::net {

// Offers to switch the network stack on and restart; true when it runs already.
bool EnableNetworkStack();

}  // namespace utilities::net
