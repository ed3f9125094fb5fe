/*
 * Plays a USB pointing device for the driver under test. The driver reads the two descriptors to
 * find the one interrupt endpoint, then registers a callback on it. From then on Report packs each
 * pointer state into a report and hands it straight to that callback.
 */
#include "tests/host_machine/usb_tablet.h"

#include "base/byte_writer.h"
#include "base/owners.h"

namespace host {
namespace {

using Button = PointerButtonState;

// The direction bit is part of the address, so a driver has to pass back the whole value that the
// endpoint descriptor gave.
constexpr uint8_t kEndpoint = USB_ENDPOINT_DIR_IN | 1;
constexpr uint16_t kPacketSize = 8;

}  // namespace

UsbTablet::UsbTablet() {
  protocol_.UsbAsyncInterruptTransfer =
      Operation<Call::Other, &UsbTablet::UsbAsyncInterruptTransfer>;
  protocol_.UsbGetInterfaceDescriptor =
      Operation<Call::Other, &UsbTablet::UsbGetInterfaceDescriptor>;
  protocol_.UsbGetEndpointDescriptor = Operation<Call::Other, &UsbTablet::UsbGetEndpointDescriptor>;
}

void UsbTablet::Report(int32_t x, int32_t y, Button button) const {
  // Until a driver has registered, or after it has cancelled, there is nobody to call.
  if (listener_ == nullptr) return;
  const uint8_t buttons = (button == Button::LeftDown ? 1 : 0) |
                          (button == Button::RightDown ? 2 : 0) |
                          (button == Button::ThirdDown ? 4 : 0);
  // Written as one byte, a turn down of -1 becomes 0xFF.
  const int wheel = (button == Button::WheelUp ? 1 : 0) - (button == Button::WheelDown ? 1 : 0);
  // Six bytes, low byte first: buttons, two for x, two for y, and the wheel. They fit in one
  // packet of kPacketSize and are valid only during the callback.
  Bytes report = ByteWriter().U8(buttons).U16(x).U16(y).U8(wheel).Take();
  // The driver's callback runs at the raised level, and the old level returns when this goes out
  // of scope.
  const ScopedTpl as_an_interrupt(TPL_NOTIFY);
  listener_(report.data(), report.size(), context_, EFI_USB_NOERROR);
}

EFI_STATUS UsbTablet::UsbAsyncInterruptTransfer(uint8_t endpoint, bool is_new, size_t, size_t,
                                                EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                                void* context) {
  if (endpoint != kEndpoint) return EFI_INVALID_PARAMETER;
  // A request with is_new false cancels the transfer. There is room for one listener, so a new one
  // replaces the last.
  listener_ = is_new ? callback : nullptr;
  context_ = context;
  return EFI_SUCCESS;
}

EFI_STATUS UsbTablet::UsbGetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor) {
  *descriptor = {.Length = sizeof *descriptor, .NumEndpoints = 1, .InterfaceClass = USB_CLASS_HID};
  return EFI_SUCCESS;
}

EFI_STATUS UsbTablet::UsbGetEndpointDescriptor(uint8_t index,
                                               EFI_USB_ENDPOINT_DESCRIPTOR* descriptor) {
  // The interface descriptor announces a single endpoint, so index 0 is the only one.
  if (index != 0) return EFI_NOT_FOUND;
  *descriptor = {
      .Length = sizeof *descriptor, .EndpointAddress = kEndpoint, .MaxPacketSize = kPacketSize};
  return EFI_SUCCESS;
}

}  // namespace host
