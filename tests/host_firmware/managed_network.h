#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "base/bytes.h"
#include "uefi/managed_network.h"

namespace host {

class Firmware;

// A network card under the managed network protocol, and an IPv4 service beside it whose
// children do nothing. The children send and receive whole Ethernet frames; the test plays the
// other end of the wire.
class ManagedNetwork {
 public:
  using Mac = std::array<uint8_t, 6>;
  struct SentFrame {
    Bytes frame;
    uint64_t at_ms;  // Virtual time.
  };

  ManagedNetwork(Firmware& firmware, Mac mac);
  ~ManagedNetwork();
  ManagedNetwork(const ManagedNetwork&) = delete;
  ManagedNetwork& operator=(const ManagedNetwork&) = delete;

  EFI_HANDLE device() const { return device_; }
  const Mac& mac() const { return mac_; }
  // Told of each frame as a child sends it; may Deliver an answer.
  std::function<void(const Bytes& frame)> on_send;
  const std::vector<SentFrame>& sent() const { return sent_; }
  // The frame reaches, `delay_ms` later, each child whose filter and address take it.
  void Deliver(Bytes frame, uint64_t delay_ms = 1);
  size_t children() const { return children_.size(); }
  size_t ip4_children() const { return ip4_children_.size(); }
  size_t pending_receives() const;
  // Frames handed up and not yet given back by the receiver.
  size_t unrecycled() const { return deliveries_.size(); }

 private:
  struct Child {
    EFI_MANAGED_NETWORK_PROTOCOL protocol;
    ManagedNetwork* owner;
    EFI_HANDLE handle = nullptr;
    std::optional<EFI_MANAGED_NETWORK_CONFIG_DATA> config;
    std::deque<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*> receives;
    std::deque<Bytes> queue;
  };
  struct Delivery {
    ManagedNetwork* owner;
    Bytes frame;
    EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
  };
  struct Binding {
    EFI_SERVICE_BINDING_PROTOCOL protocol;
    ManagedNetwork* owner;
  };

  static Child& ChildOf(EFI_MANAGED_NETWORK_PROTOCOL* self);
  static ManagedNetwork& OwnerOf(EFI_SERVICE_BINDING_PROTOCOL* self);
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI CreateIp4Child(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyIp4Child(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                       EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                       EFI_SIMPLE_NETWORK_MODE* mode);
  static EFI_STATUS EFIAPI Configure(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                     EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  static EFI_STATUS EFIAPI Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Receive(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                   EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Poll(EFI_MANAGED_NETWORK_PROTOCOL* self);
  static void EFIAPI Recycled(EFI_EVENT event, void* context);

  void Arrive(const Bytes& frame);
  void Pump(Child& child);
  void Abort(Child& child, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);

  Firmware& firmware_;
  Mac mac_;
  EFI_HANDLE device_ = nullptr;
  Binding mnp_binding_;
  Binding ip4_binding_;
  std::list<Child> children_;
  std::list<EFI_HANDLE> ip4_children_;
  std::list<Delivery> deliveries_;
  std::vector<SentFrame> sent_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
