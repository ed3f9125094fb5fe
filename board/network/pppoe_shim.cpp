#include "board/network/pppoe_shim.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <list>
#include <memory>

#include "base/owners.h"
#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "uefi/simple_network.h"

namespace board {
namespace {

constexpr size_t kEthernetHeader = 14;
constexpr size_t kSessionHeader = kEthernetHeader + 6 + 2;  // PPPoE header and PPP protocol.
constexpr size_t kMaxEthernetPayload = 1500;
constexpr uint16_t kIpv4Type = 0x0800;
constexpr uint16_t kArpType = 0x0806;

uint16_t BeU16(ByteSpan bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void PutBeU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

bool IsOurs(const KestoPppoeData& session, ByteSpan mac) {
  return mac.size() >= 6 && std::memcmp(mac.data(), session.client_mac, 6) == 0;
}

}  // namespace

std::optional<Bytes> WrapInSession(const KestoPppoeData& session, ByteSpan frame) {
  if (frame.size() < kEthernetHeader || BeU16(frame, 12) != kIpv4Type) return {};
  const ByteSpan ip = frame.subspan(kEthernetHeader);
  if (ip.size() + 8 > kMaxEthernetPayload) return {};
  Bytes wrapped(kSessionHeader + ip.size());
  uint8_t* out = wrapped.data();
  std::memcpy(out, session.server_mac, 6);
  std::memcpy(out + 6, session.client_mac, 6);
  PutBeU16(out + 12, session.ethertype);
  out[14] = session.version_and_type;
  out[15] = session.code;
  std::memcpy(out + 16, &session.session_id, 2);  // Kept in network order.
  PutBeU16(out + 18, static_cast<uint16_t>(ip.size() + 2));
  PutBeU16(out + 20, session.ppp_protocol);
  std::memcpy(out + kSessionHeader, ip.data(), ip.size());
  return wrapped;
}

std::optional<size_t> UnwrapFromSession(const KestoPppoeData& session, MutableByteSpan frame) {
  if (frame.size() < kSessionHeader || BeU16(frame, 12) != session.ethertype) return {};
  if (std::memcmp(frame.data() + 6, session.server_mac, 6) != 0 || !IsOurs(session, frame)) {
    return {};
  }
  if (frame[14] != session.version_and_type || frame[15] != session.code ||
      std::memcmp(frame.data() + 16, &session.session_id, 2) != 0) {
    return {};
  }
  const size_t length = BeU16(frame, 18);
  if (length < 2 || length > frame.size() - 20 || BeU16(frame, 20) != session.ppp_protocol) {
    return {};
  }
  const size_t ip_size = length - 2;
  std::memmove(frame.data() + kEthernetHeader, frame.data() + kSessionHeader, ip_size);
  PutBeU16(frame.data() + 12, kIpv4Type);
  return kEthernetHeader + ip_size;
}

std::optional<Bytes> AnswerArp(const KestoPppoeData& session, ByteSpan frame) {
  // Ethernet, then hardware type 1, IPv4, sizes 6 and 4, and the request opcode 1.
  constexpr size_t kArpSize = kEthernetHeader + 28;
  if (frame.size() < kArpSize || BeU16(frame, 12) != kArpType) return {};
  const ByteSpan arp = frame.subspan(kEthernetHeader, 28);
  if (BeU16(arp, 0) != 1 || BeU16(arp, 2) != kIpv4Type || arp[4] != 6 || arp[5] != 4 ||
      BeU16(arp, 6) != 1 || !IsOurs(session, arp.subspan(8, 6))) {
    return {};
  }
  // A probe or an announcement of the own address is no question about the peer.
  const ByteSpan sender_ip = arp.subspan(14, 4);
  const ByteSpan target_ip = arp.subspan(24, 4);
  if (SameBytes(sender_ip, target_ip) ||
      std::all_of(sender_ip.begin(), sender_ip.end(), [](uint8_t b) { return b == 0; })) {
    return {};
  }
  Bytes reply(kArpSize);
  uint8_t* out = reply.data();
  std::memcpy(out, session.client_mac, 6);
  std::memcpy(out + 6, session.server_mac, 6);
  PutBeU16(out + 12, kArpType);
  uint8_t* body = out + kEthernetHeader;
  std::memcpy(body, arp.data(), 6);  // Hardware and protocol types and sizes.
  PutBeU16(body + 6, 2);
  std::memcpy(body + 8, session.server_mac, 6);
  std::memcpy(body + 14, arp.data() + 24, 4);  // The address asked for is the concentrator's.
  std::memcpy(body + 18, session.client_mac, 6);
  std::memcpy(body + 24, arp.data() + 14, 4);
  return reply;
}

namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

// One card, with the operations that it had before.
struct WrappedCard {
  Snp* snp;
  std::optional<ScopedValue<decltype(Snp::Transmit)>> transmit;
  std::optional<ScopedValue<decltype(Snp::Receive)>> receive;
  std::optional<ScopedValue<decltype(Snp::GetStatus)>> get_status;
  // Frames sent in place of the stack's, until the card gives them back.
  std::list<std::pair<Bytes, void*>> in_flight;
  // The stack's buffers that were dealt with here and are due back to it.
  std::deque<void*> done;
  std::deque<Bytes> answers;  // ARP replies waiting to be received.
};

struct Shim {
  std::list<WrappedCard> cards;
};

WrappedCard* CardOf(Snp* snp) {
  for (WrappedCard& card : Resident<Shim>().cards) {
    if (card.snp == snp) return &card;
  }
  return nullptr;
}

// The session while it is up, on the card that it runs on.
const KestoPppoeData* ActiveSession(const Snp* snp) {
  const auto* session = Locate<KestoPppoeData>();
  if (session == nullptr || session->active != 1 || snp->Mode == nullptr) return nullptr;
  if (std::memcmp(snp->Mode->CurrentAddress.Addr, session->client_mac, 6) != 0) return nullptr;
  return session;
}

EFI_STATUS EFIAPI Transmit(Snp* self, size_t header_size, size_t buffer_size, void* buffer,
                           EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                           uint16_t* protocol) {
  WrappedCard& card = *CardOf(self);
  const auto original = card.transmit->previous();
  const KestoPppoeData* session = ActiveSession(self);
  if (session == nullptr || buffer == nullptr || buffer_size < kEthernetHeader) {
    return original(self, header_size, buffer_size, buffer, source, destination, protocol);
  }
  // The whole frame as it would leave, whoever writes its header.
  Bytes frame(static_cast<const uint8_t*>(buffer),
              static_cast<const uint8_t*>(buffer) + buffer_size);
  if (header_size != 0) {
    if (header_size != kEthernetHeader || destination == nullptr || protocol == nullptr) {
      return original(self, header_size, buffer_size, buffer, source, destination, protocol);
    }
    std::memcpy(frame.data(), destination->Addr, 6);
    std::memcpy(frame.data() + 6, source != nullptr ? source->Addr : session->client_mac, 6);
    PutBeU16(frame.data() + 12, *protocol);
  }
  if (auto reply = AnswerArp(*session, frame)) {
    card.answers.push_back(std::move(*reply));
    card.done.push_back(buffer);
    return EFI_SUCCESS;
  }
  if (BeU16(frame, 12) != kIpv4Type) {
    return original(self, header_size, buffer_size, buffer, source, destination, protocol);
  }
  auto wrapped = WrapInSession(*session, frame);
  if (!wrapped) return EFI_BAD_BUFFER_SIZE;
  auto& sent = card.in_flight.emplace_back(std::move(*wrapped), buffer);
  const EFI_STATUS status =
      original(self, 0, sent.first.size(), sent.first.data(), nullptr, nullptr, nullptr);
  if (IsError(status)) card.in_flight.pop_back();
  return status;
}

EFI_STATUS EFIAPI Receive(Snp* self, size_t* header_size, size_t* buffer_size, void* buffer,
                          EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                          uint16_t* protocol) {
  WrappedCard& card = *CardOf(self);
  const KestoPppoeData* session = ActiveSession(self);
  if (session == nullptr || buffer_size == nullptr || buffer == nullptr) {
    return card.receive->previous()(self, header_size, buffer_size, buffer, source, destination,
                                    protocol);
  }
  size_t size = 0;
  if (!card.answers.empty()) {
    Bytes& answer = card.answers.front();
    if (*buffer_size < answer.size()) {
      *buffer_size = answer.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, answer.data(), answer.size());
    size = answer.size();
    card.answers.pop_front();
  } else {
    const size_t room = *buffer_size;
    const EFI_STATUS status =
        card.receive->previous()(self, nullptr, buffer_size, buffer, nullptr, nullptr, nullptr);
    if (IsError(status)) return status;
    size = std::min(*buffer_size, room);
    if (auto unwrapped = UnwrapFromSession(*session, {static_cast<uint8_t*>(buffer), size})) {
      size = *unwrapped;
    }
  }
  *buffer_size = size;
  if (size < kEthernetHeader) return EFI_SUCCESS;
  const auto* frame = static_cast<const uint8_t*>(buffer);
  if (header_size != nullptr) *header_size = kEthernetHeader;
  if (destination != nullptr) std::memcpy(destination->Addr, frame, 6);
  if (source != nullptr) std::memcpy(source->Addr, frame + 6, 6);
  if (protocol != nullptr) *protocol = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetStatus(Snp* self, uint32_t* interrupt_status, void** tx_buffer) {
  WrappedCard& card = *CardOf(self);
  const EFI_STATUS status = card.get_status->previous()(self, interrupt_status, tx_buffer);
  if (IsError(status) || tx_buffer == nullptr) return status;
  if (*tx_buffer != nullptr) {
    // A frame sent in the stack's place comes back as the stack's own buffer.
    for (auto sent = card.in_flight.begin(); sent != card.in_flight.end(); ++sent) {
      if (sent->first.data() == *tx_buffer) {
        *tx_buffer = sent->second;
        card.in_flight.erase(sent);
        break;
      }
    }
  } else if (!card.done.empty()) {
    *tx_buffer = card.done.front();
    card.done.pop_front();
  }
  return status;
}

}  // namespace

EFI_STATUS StartPppoeShim() {
  Shim& shim = Resident<Shim>();
  size_t wrapped = 0;
  for (Snp* snp : AllProtocols<Snp>()) {
    if (CardOf(snp) != nullptr) continue;
    WrappedCard& card = shim.cards.emplace_back();
    card.snp = snp;
    card.transmit.emplace(snp->Transmit, Transmit);
    card.receive.emplace(snp->Receive, Receive);
    card.get_status.emplace(snp->GetStatus, GetStatus);
    ++wrapped;
  }
  return wrapped != 0 || !shim.cards.empty() ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace board
