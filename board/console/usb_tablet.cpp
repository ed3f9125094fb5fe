/*
 * Finds the first USB interface that looks like a tablet and starts a periodic interrupt transfer
 * on it. From then on the USB stack calls OnReport with each packet, which is unpacked and passed
 * to ReportPointer.
 */
#include "board/console/usb_tablet.h"

#include "base/byte_reader.h"
#include "base/services.h"
#include "board/console/pointer.h"
#include "uefi/usb_io.h"

namespace board {
namespace {

constexpr size_t kPollingIntervalMs = 8;

// Mirrors the six bytes on the wire. Without packing, x would move from offset 1 to offset 2 and
// each field after the buttons would be read wrongly.
struct [[gnu::packed]] TabletReport {
  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;
};

EFI_STATUS EFIAPI OnReport(void* data, size_t size, void* /*context*/, uint32_t result) {
  // A failed transfer carries no usable report, so the pointer keeps its last state.
  if (result != EFI_USB_NOERROR || data == nullptr) return EFI_DEVICE_ERROR;
  const auto report = TRY(ReadAt<TabletReport>({static_cast<const uint8_t*>(data), size}));
  ReportPointer({report.buttons, report.x, report.y, report.wheel});
  return EFI_SUCCESS;
}

// Keyboards and mice have a boot subclass; the tablet is the input device without one.
bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_INTERFACE_DESCRIPTOR interface {};
  return !IsError(usb.UsbGetInterfaceDescriptor(&usb, &interface)) &&
         interface.InterfaceClass == USB_CLASS_HID && interface.InterfaceSubClass == 0;
}

}  // namespace

EFI_STATUS StartUsbTablet() {
  for (EFI_USB_IO_PROTOCOL* usb : AllProtocols<EFI_USB_IO_PROTOCOL>()) {
    if (!IsTablet(*usb)) continue;
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    // Index 0 is the interface's first endpoint, and its address and packet size set up the
    // transfer.
    TRY(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint));
    return usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, kPollingIntervalMs,
                                          endpoint.MaxPacketSize, OnReport, nullptr);
  }
  return EFI_NOT_FOUND;
}

}  // namespace board
