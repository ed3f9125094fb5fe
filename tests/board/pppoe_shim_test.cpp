#include "board/network/pppoe_shim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "tests/host_firmware/firmware.h"
#include "uefi/simple_network.h"

namespace board {
namespace {

constexpr uint8_t kClient[] = {0x02, 0, 0, 0, 0, 0x01};
constexpr uint8_t kServer[] = {0x02, 0, 0, 0, 0, 0xAC};

// A card that keeps what it sends and gives back what the test queued.
struct Card {
  EFI_SIMPLE_NETWORK_PROTOCOL snp{};
  EFI_SIMPLE_NETWORK_MODE mode{};
  std::vector<Bytes> sent;
  std::deque<void*> completed;
  std::deque<Bytes> incoming;
};
Card* card = nullptr;

EFI_STATUS EFIAPI CardTransmit(EFI_SIMPLE_NETWORK_PROTOCOL*, size_t header_size, size_t size,
                               void* buffer, EFI_MAC_ADDRESS*, EFI_MAC_ADDRESS*, uint16_t*) {
  if (header_size != 0) return EFI_UNSUPPORTED;  // The tests give whole frames, or expect them.
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  card->sent.emplace_back(bytes, bytes + size);
  card->completed.push_back(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardReceive(EFI_SIMPLE_NETWORK_PROTOCOL*, size_t*, size_t* size, void* buffer,
                              EFI_MAC_ADDRESS*, EFI_MAC_ADDRESS*, uint16_t*) {
  if (card->incoming.empty()) return EFI_NOT_READY;
  const Bytes frame = card->incoming.front();
  card->incoming.pop_front();
  *size = frame.size();
  std::memcpy(buffer, frame.data(), frame.size());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CardGetStatus(EFI_SIMPLE_NETWORK_PROTOCOL*, uint32_t*, void** tx_buffer) {
  if (tx_buffer == nullptr) return EFI_SUCCESS;
  *tx_buffer = nullptr;
  if (!card->completed.empty()) {
    *tx_buffer = card->completed.front();
    card->completed.pop_front();
  }
  return EFI_SUCCESS;
}

Bytes Frame(const uint8_t* destination, const uint8_t* source, uint16_t type, Bytes payload) {
  Bytes frame(destination, destination + 6);
  frame.insert(frame.end(), source, source + 6);
  frame.push_back(static_cast<uint8_t>(type >> 8));
  frame.push_back(static_cast<uint8_t>(type));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

Bytes SessionFrame(const uint8_t* source, uint16_t protocol, Bytes data) {
  Bytes payload = {0x11,
                   0x00,
                   0x12,
                   0x34,
                   0,
                   static_cast<uint8_t>(data.size() + 2),
                   static_cast<uint8_t>(protocol >> 8),
                   static_cast<uint8_t>(protocol)};
  payload.insert(payload.end(), data.begin(), data.end());
  return Frame(kClient, source, 0x8864, payload);
}

class PppoeShim : public testing::Test {
 protected:
  PppoeShim() {
    card = &fake;
    fake.snp.Transmit = CardTransmit;
    fake.snp.Receive = CardReceive;
    fake.snp.GetStatus = CardGetStatus;
    fake.snp.Mode = &fake.mode;
    std::memcpy(fake.mode.CurrentAddress.Addr, kClient, 6);
    fake.mode.MediaHeaderSize = 14;
    firmware.handles().Install(&fake.snp);
    EXPECT_EQ(StartPppoeShim(), EFI_SUCCESS);
    std::memcpy(session.client_mac, kClient, 6);
    std::memcpy(session.server_mac, kServer, 6);
    session.ethertype = KestoPppoeData::kSessionEthertype;
    session.version_and_type = KestoPppoeData::kVersionAndType;
    session.session_id = __builtin_bswap16(0x1234);
    session.ppp_protocol = KestoPppoeData::kIpv4Protocol;
  }
  ~PppoeShim() override { card = nullptr; }

  EFI_STATUS Send(Bytes frame) {
    sent_buffer = std::move(frame);
    return fake.snp.Transmit(&fake.snp, 0, sent_buffer.size(), sent_buffer.data(), nullptr, nullptr,
                             nullptr);
  }
  Bytes Take(uint16_t* protocol = nullptr) {
    Bytes buffer(1514);
    size_t size = buffer.size();
    EFI_MAC_ADDRESS source{};
    EXPECT_EQ(
        fake.snp.Receive(&fake.snp, nullptr, &size, buffer.data(), &source, nullptr, protocol),
        EFI_SUCCESS);
    buffer.resize(size);
    return buffer;
  }
  void* Completed() {
    void* buffer = nullptr;
    fake.snp.GetStatus(&fake.snp, nullptr, &buffer);
    return buffer;
  }
  void Activate() {
    session.active = 1;
    firmware.handles().Install(&session);
  }

  host::Firmware firmware;
  Card fake;
  KestoPppoeData session{};
  Bytes sent_buffer;
  const Bytes ip = {0x45, 0, 0, 20, 1, 2, 3, 4, 64, 17, 0, 0, 10, 0, 0, 5, 10, 0, 0, 1};
};

TEST_F(PppoeShim, LeavesTrafficAloneWithoutASession) {
  const Bytes frame = Frame(kServer, kClient, 0x0800, ip);
  ASSERT_EQ(Send(frame), EFI_SUCCESS);
  ASSERT_EQ(fake.sent.size(), 1u);
  EXPECT_EQ(fake.sent[0], frame);
  session.active = 0;
  firmware.handles().Install(&session);
  ASSERT_EQ(Send(frame), EFI_SUCCESS);
  EXPECT_EQ(fake.sent.back(), frame);
}

TEST_F(PppoeShim, CarriesIpv4InsideTheSession) {
  Activate();
  ASSERT_EQ(Send(Frame(kServer, kClient, 0x0800, ip)), EFI_SUCCESS);
  ASSERT_EQ(fake.sent.size(), 1u);
  Bytes expected = Frame(kServer, kClient, 0x8864, {0x11, 0x00, 0x12, 0x34, 0x00, 22, 0x00, 0x21});
  expected.insert(expected.end(), ip.begin(), ip.end());
  EXPECT_EQ(fake.sent[0], expected);
  // The stack gets its own buffer back, not the shim's.
  EXPECT_EQ(Completed(), sent_buffer.data());

  Bytes big = ip;
  big.resize(1493);
  EXPECT_EQ(Send(Frame(kServer, kClient, 0x0800, big)), EFI_BAD_BUFFER_SIZE);
}

TEST_F(PppoeShim, UnwrapsOnlyTheConcentratorsIpv4) {
  Activate();
  Bytes padded = SessionFrame(kServer, 0x0021, ip);
  padded.resize(padded.size() + 6);  // Ethernet padding after the payload.
  const uint8_t stranger[] = {0x02, 0, 0, 0, 0, 0x66};
  const Bytes lcp = SessionFrame(kServer, 0xC021, {9, 1, 0, 8, 0, 0, 0, 0});
  const Bytes foreign = SessionFrame(stranger, 0x0021, ip);
  Bytes lying = SessionFrame(kServer, 0x0021, ip);
  lying[19] = 0xFF;  // A length past the frame's end.
  fake.incoming = {padded, lcp, foreign, lying};

  uint16_t protocol = 0;
  EXPECT_EQ(Take(&protocol), Frame(kClient, kServer, 0x0800, ip));
  EXPECT_EQ(protocol, 0x0800);
  EXPECT_EQ(Take(&protocol), lcp);
  EXPECT_EQ(protocol, 0x8864);
  EXPECT_EQ(Take(), foreign);
  EXPECT_EQ(Take(), lying);
}

TEST_F(PppoeShim, AnswersArpForThePeer) {
  Activate();
  const uint8_t request[] = {0,  1, 8, 0, 6, 4, 0, 1, 0x02, 0, 0,  0, 0, 0x01,
                             10, 0, 0, 5, 0, 0, 0, 0, 0,    0, 10, 0, 0, 1};
  const uint8_t broadcast[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(Send(Frame(broadcast, kClient, 0x0806, Bytes(request, request + 28))), EFI_SUCCESS);
  EXPECT_TRUE(fake.sent.empty());
  EXPECT_EQ(Completed(), sent_buffer.data());
  const uint8_t reply[] = {0,  1, 8, 0, 6,    4, 0, 2, 0x02, 0,    0,  0, 0, 0xAC,
                           10, 0, 0, 1, 0x02, 0, 0, 0, 0,    0x01, 10, 0, 0, 5};
  EXPECT_EQ(Take(), Frame(kClient, kServer, 0x0806, Bytes(reply, reply + 28)));

  // An announcement of the own address goes out as it is.
  Bytes announcement(request, request + 28);
  std::copy_n(announcement.begin() + 14, 4, announcement.begin() + 24);
  ASSERT_EQ(Send(Frame(broadcast, kClient, 0x0806, announcement)), EFI_SUCCESS);
  EXPECT_EQ(fake.sent.size(), 1u);
}

}  // namespace
}  // namespace board
