/*
 * Imitates a network card behind the managed network protocol, with frames that the test supplies
 * and inspects. A caller creates a child through the service binding, configures it and hands in
 * receive tokens. Deliver schedules a frame, Arrive copies it to the queue of each child whose
 * filters accept it, and Pump pairs queued frames with waiting tokens. A paired frame lives in
 * deliveries_ until the caller signals its recycle event. Transmit goes the other way: it puts the
 * frame together, records it and passes it to on_send.
 */
#include "tests/host_firmware/managed_network.h"

#include <algorithm>
#include <cstring>

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr Guid kIp4ServiceBindingGuid{"C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"};
constexpr Guid kIp4Guid{"41D94CD2-35B6-455A-8258-D4E51334AADD"};
// Six bytes of destination, six of source and two of protocol type.
constexpr size_t kHeaderSize = 14;

// What an IPv4 child offers here: nothing that anyone calls.
struct {
  uint64_t unused[16];
} ip4_child_interface{};

}  // namespace

ManagedNetwork::ManagedNetwork(Firmware& firmware, Mac mac) : firmware_(firmware), mac_(mac) {
  mnp_binding_ = {{CreateChild, DestroyChild}, this};
  ip4_binding_ = {{CreateIp4Child, DestroyIp4Child}, this};
  device_ = firmware_.handles().Install(EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL::kGuid,
                                        &mnp_binding_.protocol);
  // Passing device_ puts both service bindings on the same handle.
  firmware_.handles().Install(kIp4ServiceBindingGuid, &ip4_binding_.protocol, device_);
}

ManagedNetwork::~ManagedNetwork() {
  *alive_ = false;
  // Closed here so that no recycle event can later call Recycled with a destroyed Delivery.
  for (Delivery& delivery : deliveries_) Boot().CloseEvent(delivery.data.RecycleEvent);
  for (Child& child : children_) firmware_.handles().Remove(child.handle);
  for (EFI_HANDLE handle : ip4_children_) firmware_.handles().Remove(handle);
  firmware_.handles().Remove(device_);
}

// Callers pass a pointer to the protocol member, so it has to stay the first member of Child for
// this cast to hold.
ManagedNetwork::Child& ManagedNetwork::ChildOf(EFI_MANAGED_NETWORK_PROTOCOL* self) {
  return *reinterpret_cast<Child*>(self);
}

// Relies in the same way on `protocol` being the first member of Binding.
ManagedNetwork& ManagedNetwork::OwnerOf(EFI_SERVICE_BINDING_PROTOCOL* self) {
  return *reinterpret_cast<Binding*>(self)->owner;
}

size_t ManagedNetwork::pending_receives() const {
  size_t count = 0;
  for (const Child& child : children_) count += child.receives.size();
  return count;
}

EFI_STATUS EFIAPI ManagedNetwork::CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self,
                                              EFI_HANDLE* handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  ManagedNetwork& card = OwnerOf(self);
  Child& child = card.children_.emplace_back();
  // The two null entries are McastIpToMac and Groups, the multicast functions, which code under
  // test must not call.
  child.protocol = {GetModeData, Configure, nullptr, nullptr, Transmit, Receive, Cancel, Poll};
  child.owner = &card;
  // The handle database keeps the address of child.protocol, so a child must not move while it is
  // installed.
  child.handle = card.firmware_.handles().Install(&child.protocol, *handle);
  *handle = child.handle;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self,
                                               EFI_HANDLE handle) {
  ManagedNetwork& card = OwnerOf(self);
  auto child = std::find_if(card.children_.begin(), card.children_.end(),
                            [&](const Child& c) { return c.handle == handle; });
  // Pending tokens are aborted while the child still exists, so their owners hear of it before the
  // child is erased.
  if (child == card.children_.end()) return EFI_INVALID_PARAMETER;
  while (!child->receives.empty()) card.Abort(*child, child->receives.front());
  card.firmware_.handles().Remove(handle);
  card.children_.erase(child);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::CreateIp4Child(EFI_SERVICE_BINDING_PROTOCOL* self,
                                                 EFI_HANDLE* handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  ManagedNetwork& card = OwnerOf(self);
  *handle = card.firmware_.handles().Install(kIp4Guid, &ip4_child_interface, *handle);
  card.ip4_children_.push_back(*handle);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::DestroyIp4Child(EFI_SERVICE_BINDING_PROTOCOL* self,
                                                  EFI_HANDLE handle) {
  ManagedNetwork& card = OwnerOf(self);
  auto found = std::find(card.ip4_children_.begin(), card.ip4_children_.end(), handle);
  if (found == card.ip4_children_.end()) return EFI_INVALID_PARAMETER;
  card.firmware_.handles().Remove(handle);
  card.ip4_children_.erase(found);
  return EFI_SUCCESS;
}

// Fills in the mode even for a child without a configuration and then returns EFI_NOT_STARTED, so
// the MAC address can be read before Configure.
EFI_STATUS EFIAPI ManagedNetwork::GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                              EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                              EFI_SIMPLE_NETWORK_MODE* mode) {
  Child& child = ChildOf(self);
  if (config != nullptr && child.config) *config = *child.config;
  if (mode != nullptr) {
    *mode = {};
    mode->State = EfiSimpleNetworkInitialized;
    mode->HwAddressSize = 6;
    mode->MediaHeaderSize = kHeaderSize;
    // The payload alone; with the header a full frame has 1514 bytes.
    mode->MaxPacketSize = 1500;
    std::copy(child.owner->mac_.begin(), child.owner->mac_.end(), mode->CurrentAddress.Addr);
    std::copy(child.owner->mac_.begin(), child.owner->mac_.end(), mode->PermanentAddress.Addr);
    std::fill_n(mode->BroadcastAddress.Addr, 6, 0xFF);
    mode->MediaPresent = true;
  }
  return child.config ? EFI_SUCCESS : EFI_NOT_STARTED;
}

EFI_STATUS EFIAPI ManagedNetwork::Configure(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                            EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
  Child& child = ChildOf(self);
  // A null configuration stops the child: its tokens are aborted, frames not yet fetched are
  // dropped, and calls such as Transmit and Receive fail until it is configured again. A new
  // configuration given directly leaves tokens and queue alone.
  if (config == nullptr) {
    while (!child.receives.empty()) child.owner->Abort(child, child.receives.front());
    child.queue.clear();
    child.config.reset();
    return EFI_SUCCESS;
  }
  child.config = *config;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                           EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Child& child = ChildOf(self);
  if (!child.config) return EFI_NOT_STARTED;
  if (token == nullptr || token->Packet.TxData == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
  Bytes frame;
  // With a header length of 0 the header is built here from the addresses and the type; otherwise
  // the fragments must already begin with it.
  if (data.HeaderLength == 0) {
    if (data.DestinationAddress == nullptr) return EFI_INVALID_PARAMETER;
    const uint8_t* source =
        data.SourceAddress != nullptr ? data.SourceAddress->Addr : child.owner->mac_.data();
    frame.insert(frame.end(), data.DestinationAddress->Addr, data.DestinationAddress->Addr + 6);
    frame.insert(frame.end(), source, source + 6);
    // The type goes out high byte first: 0x0806 becomes 08 06.
    frame.push_back(static_cast<uint8_t>(data.ProtocolType >> 8));
    frame.push_back(static_cast<uint8_t>(data.ProtocolType));
  } else if (data.HeaderLength != kHeaderSize) {
    return EFI_INVALID_PARAMETER;
  }
  for (uint16_t i = 0; i < data.FragmentCount; ++i) {
    const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[i].FragmentBuffer);
    frame.insert(frame.end(), bytes, bytes + data.FragmentTable[i].FragmentLength);
  }
  // DataLength leaves the header out in both cases. With 28 bytes of data the frame must have 42
  // bytes: 0 + 28 + 14 with a header built here, 14 + 28 + 0 with one from the fragments.
  if (frame.size() != data.HeaderLength + data.DataLength + (data.HeaderLength == 0 ? 14 : 0)) {
    return EFI_INVALID_PARAMETER;
  }
  ManagedNetwork& card = *child.owner;
  card.sent_.push_back({frame, card.firmware_.scheduler().now() / Scheduler::kMillisecond});
  // Sending completes at once. The token is finished before on_send runs, so a test that answers
  // from there does so after the completion.
  token->Status = EFI_SUCCESS;
  Boot().SignalEvent(token->Event);
  if (card.on_send) card.on_send(frame);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::Receive(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                          EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Child& child = ChildOf(self);
  if (!child.config) return EFI_NOT_STARTED;
  if (token == nullptr || token->Event == nullptr) return EFI_INVALID_PARAMETER;
  // Tokens are told apart by address, and one that is still waiting cannot be queued again.
  if (std::find(child.receives.begin(), child.receives.end(), token) != child.receives.end()) {
    return EFI_ACCESS_DENIED;
  }
  child.receives.push_back(token);
  // A frame may be waiting already, in which case the token's event is signaled before Receive
  // returns.
  child.owner->Pump(child);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ManagedNetwork::Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                         EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Child& child = ChildOf(self);
  // A null token cancels every pending receive of this child.
  if (token == nullptr) {
    while (!child.receives.empty()) child.owner->Abort(child, child.receives.front());
    return EFI_SUCCESS;
  }
  if (std::find(child.receives.begin(), child.receives.end(), token) == child.receives.end()) {
    return EFI_NOT_FOUND;
  }
  child.owner->Abort(child, token);
  return EFI_SUCCESS;
}

// Has no frames to fetch, since Arrive runs from the scheduler; it only reports whether the child
// is configured.
EFI_STATUS EFIAPI ManagedNetwork::Poll(EFI_MANAGED_NETWORK_PROTOCOL* self) {
  return ChildOf(self).config ? EFI_SUCCESS : EFI_NOT_STARTED;
}

// The token leaves the list before its event is signaled, so whoever is notified finds it no
// longer pending.
void ManagedNetwork::Abort(Child& child, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  std::erase(child.receives, token);
  token->Status = EFI_ABORTED;
  token->Packet.RxData = nullptr;
  Boot().SignalEvent(token->Event);
}

void ManagedNetwork::Deliver(Bytes frame, uint64_t delay_ms) {
  // The card may be destroyed before the delay ends. The callback's own copy of alive_ outlasts it
  // and is checked before `this` is used.
  firmware_.scheduler().After(delay_ms, [this, alive = alive_, frame = std::move(frame)] {
    if (*alive) Arrive(frame);
  });
}

void ManagedNetwork::Arrive(const Bytes& frame) {
  if (frame.size() < kHeaderSize) return;
  // Bytes 12 and 13 hold the type, high byte first: 08 00 gives 0x0800.
  const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
  const bool broadcast =
      std::all_of(frame.begin(), frame.begin() + 6, [](uint8_t byte) { return byte == 0xFF; });
  const bool unicast = std::equal(mac_.begin(), mac_.end(), frame.begin());
  for (Child& child : children_) {
    if (!child.config) continue;
    const auto& config = *child.config;
    // A filter of 0 accepts every type.
    if (config.ProtocolTypeFilter != 0 && config.ProtocolTypeFilter != type) continue;
    // A frame that is neither broadcast nor for this card's address reaches only promiscuous
    // children.
    const bool taken = (broadcast && config.EnableBroadcastReceive) ||
                       (unicast && config.EnableUnicastReceive) || config.EnablePromiscuousReceive;
    if (!taken) continue;
    child.queue.push_back(frame);
    Pump(child);
  }
}

// Gives the oldest frame to the oldest token until one of the two runs out. Both are taken off
// before the event is signaled, so a handler may call Receive again with the same token, and the
// loop condition then sees the new state.
void ManagedNetwork::Pump(Child& child) {
  while (!child.queue.empty() && !child.receives.empty()) {
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child.receives.front();
    child.receives.pop_front();
    // The Delivery owns the frame and the receive data that the token will point to, so it has to
    // keep its address until it is recycled.
    Delivery& delivery = deliveries_.emplace_back();
    delivery.owner = this;
    delivery.frame = std::move(child.queue.front());
    child.queue.pop_front();
    EFI_MANAGED_NETWORK_RECEIVE_DATA& data = delivery.data;
    Boot().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, Recycled, &delivery, &data.RecycleEvent);
    data.PacketLength = static_cast<uint32_t>(delivery.frame.size());
    data.HeaderLength = kHeaderSize;
    data.AddressLength = 6;
    // A frame of 42 bytes has a PacketLength of 42 and a DataLength of 28.
    data.DataLength = static_cast<uint32_t>(delivery.frame.size() - kHeaderSize);
    data.BroadcastFlag = delivery.frame[0] == 0xFF;
    data.ProtocolType = static_cast<uint16_t>(delivery.frame[12] << 8 | delivery.frame[13]);
    // These pointers lead into delivery.frame, so they are set after the frame has been moved
    // there.
    data.MediaHeader = delivery.frame.data();
    data.DestinationAddress = delivery.frame.data();
    data.SourceAddress = delivery.frame.data() + 6;
    data.PacketData = delivery.frame.data() + kHeaderSize;
    token->Packet.RxData = &data;
    token->Status = EFI_SUCCESS;
    // Comes last, because a handler may read the data, and even recycle it, during this call.
    Boot().SignalEvent(token->Event);
  }
}

// Runs when the caller signals the recycle event, and frees the frame; the RxData of its token
// must not be used after that.
void EFIAPI ManagedNetwork::Recycled(EFI_EVENT event, void* context) {
  auto* delivery = static_cast<Delivery*>(context);
  // Fetched first, because the delivery that holds the pointer is destroyed below.
  ManagedNetwork& card = *delivery->owner;
  Boot().CloseEvent(event);
  // Compares addresses, since two deliveries may hold equal frames.
  card.deliveries_.remove_if([&](const Delivery& d) { return &d == delivery; });
}

}  // namespace host
