#pragma once

#include "protocols/pointer_driver.h"
#include "tests/host_firmware/calls.h"
#include "uefi/usb_io.h"

namespace host {

// An absolute USB pointing device, like the emulator's.
class UsbTablet {
 public:
  // Both axes run from 0 to just below this.
  static constexpr int32_t kRange = 0x8000;

  UsbTablet();
  EFI_USB_IO_PROTOCOL* protocol() { return &protocol_; }
  // Sends one report, which is lost unless a driver is listening.
  void Report(int32_t x, int32_t y, PointerButtonState button) const;

 private:
  EFI_STATUS UsbAsyncInterruptTransfer(uint8_t endpoint, bool is_new, size_t interval_ms,
                                       size_t size, EFI_ASYNC_USB_TRANSFER_CALLBACK callback,
                                       void* context);
  EFI_STATUS UsbGetInterfaceDescriptor(EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS UsbGetEndpointDescriptor(uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);

  Interface<EFI_USB_IO_PROTOCOL, UsbTablet> protocol_{this};
  EFI_ASYNC_USB_TRANSFER_CALLBACK listener_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace host
