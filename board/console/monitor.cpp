/*
 * Builds an EDID for a fixed screen size and publishes it on the first display handle that has a
 * device path, unless that handle already has an active EDID.
 */
#include "board/console/monitor.h"

#include <numeric>

#include "base/resident.h"
#include "board/board.h"
#include "uefi/device_path.h"
#include "uefi/edid_active.h"
#include "uefi/graphics_output.h"

namespace board {
namespace {

struct Monitor {
  Monitor() {
    // The bytes of an EDID block must add up to 0 modulo 256. A sum of 0x1234, for example, gives
    // the checksum 0xCC.
    const ByteSpan bytes = BytesOf(edid);
    edid.checksum = -std::accumulate(bytes.begin(), bytes.end(), 0);
  }

  // The upper bits of each size go into the high nibble: 1024 is 0x400, stored as 0x00 and 0x40.
  Edid edid{.header = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
            .features = Edid::kPreferredIsNative,
            .width_low = kMonitorWidth & 0xFF,
            .width_high = kMonitorWidth >> 8 << 4,
            .height_low = kMonitorHeight & 0xFF,
            .height_high = kMonitorHeight >> 8 << 4};
  // Points into this same object, so the monitor must stay where it was built.
  EFI_EDID_ACTIVE_PROTOCOL protocol{sizeof(edid), BytesOf(edid).data()};
};

}  // namespace

EFI_STATUS StartMonitor() {
  for (EFI_HANDLE display : HandlesWith<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    if (!HasProtocol(display, EFI_DEVICE_PATH_PROTOCOL::kGuid)) continue;
    if (HasProtocol(display, EFI_EDID_ACTIVE_PROTOCOL::kGuid)) return EFI_SUCCESS;
    return Publish(&Resident<Monitor>().protocol, display).status();
  }
  return EFI_NOT_FOUND;
}

}  // namespace board
