#include "utilities/net/update_protocols.h"

#include "base/resident.h"
#include "base/services.h"
#include "engine/state.h"
#include "utilities/net/cable_protocol.h"
#include "utilities/net/dns_protocol.h"
#include "utilities/net/download_protocol.h"
#include "utilities/net/http_protocol.h"
#include "utilities/net/pppoe_protocol.h"

namespace utilities::net {
namespace {

template <class Protocol>
EFI_STATUS Open(EFI_HANDLE handle, Protocol*& opened) {
  void* interface = nullptr;
  const EFI_STATUS status =
      Boot().OpenProtocol(handle, &Protocol::kGuid, &interface, engine::State().image_handle,
                          handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (interface != nullptr) opened = static_cast<Protocol*>(interface);
  return status;
}

}  // namespace

UpdateProtocols& OpenedProtocols() { return Resident<UpdateProtocols>(); }

EFI_STATUS InstallUpdateNetProtocols() {
  UpdateProtocols& opened = OpenedProtocols();
  KESTO_CABLE_PROTOCOL& cable = CableProtocol();
  KESTO_PPPOE_PROTOCOL& pppoe = PppoeProtocol();
  KESTO_DNS_PROTOCOL& dns = DnsProtocol();
  KESTO_HTTP_PROTOCOL& http = HttpProtocol();
  KESTO_DOWNLOAD_PROTOCOL& download = DownloadProtocol();
  // On later calls the interfaces are there already, and this fails without harm.
  Boot().InstallMultipleProtocolInterfaces(
      &opened.handle, &KESTO_DNS_PROTOCOL::kGuid, &dns, &KESTO_HTTP_PROTOCOL::kGuid, &http,
      &KESTO_PPPOE_PROTOCOL::kGuid, &pppoe, &KESTO_CABLE_PROTOCOL::kGuid, &cable,
      &KESTO_DOWNLOAD_PROTOCOL::kGuid, &download, nullptr);

  const EFI_HANDLE image = engine::State().image_handle;
  pppoe.ImageHandle = http.ImageHandle = dns.ImageHandle = cable.ImageHandle = image;
  pppoe.Handle = http.Handle = dns.Handle = opened.handle;
  if (opened.handle == nullptr) return EFI_OUT_OF_RESOURCES;

  Open(opened.handle, opened.cable);
  Open(opened.handle, opened.pppoe);
  Open(opened.handle, opened.dns);
  Open(opened.handle, opened.http);
  return Open(opened.handle, opened.download);
}

}  // namespace utilities::net
