#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// The five protocols as the update opened them; null before the first installation.
struct UpdateProtocols {
  EFI_HANDLE handle = nullptr;
  KESTO_CABLE_PROTOCOL* cable = nullptr;
  KESTO_PPPOE_PROTOCOL* pppoe = nullptr;
  KESTO_DNS_PROTOCOL* dns = nullptr;
  KESTO_HTTP_PROTOCOL* http = nullptr;
  KESTO_DOWNLOAD_PROTOCOL* download = nullptr;
};
UpdateProtocols& OpenedProtocols();

// Installs the five on one handle, the first time, and opens them. Later calls find them there and
// open them again. Returns the status of the last open.
EFI_STATUS InstallUpdateNetProtocols();

}  // namespace utilities::net
