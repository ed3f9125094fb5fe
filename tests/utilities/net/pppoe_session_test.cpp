#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocols/online_update.h"
#include "tests/host_firmware/firmware.h"
#include "tests/host_firmware/managed_network.h"
#include "uefi/status_code.h"
#include "utilities/net/md5.h"
#include "utilities/net/ppp_packet.h"
#include "utilities/net/pppoe_config.h"
#include "utilities/net/pppoe_frame.h"
#include "utilities/net/pppoe_protocol.h"

namespace utilities::net {
namespace {

constexpr MacAddress kClientMac = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr MacAddress kAcMac = {0x02, 0x00, 0x00, 0x00, 0x00, 0xAC};
constexpr uint16_t kSessionId = 0x1234;
constexpr char kName[] = "alice";
constexpr char kPassword[] = "s3cr3t-pw";

enum class Auth { None, Pap, Chap };
// What is wrong with the offers of a concentrator that the client must not take.
enum class BadOffer { NoAcName, NoHostUniq, WrongHostUniq, ShortHostUniq, ErrorTag, Broadcast };

Bytes Tag(PppoeTagType type, ByteSpan value) {
  Bytes tag = {static_cast<uint8_t>(Raw(type) >> 8), static_cast<uint8_t>(Raw(type)), 0,
               static_cast<uint8_t>(value.size())};
  tag.insert(tag.end(), value.begin(), value.end());
  return tag;
}

// An access concentrator on the other end of the wire, which follows a script: it offers itself,
// asks for the authentication of its kind, announces 10.0.0.1, rejects the secondary DNS server
// and hands out 10.0.0.5 with DNS server 10.0.0.1.
class Concentrator {
 public:
  Concentrator(host::ManagedNetwork& card, Auth auth) : card_(card), auth_(auth) {
    card_.on_send = [this](const Bytes& frame) { OnFrame(frame); };
  }

  bool answers_discovery = true;
  bool answers_lcp = true;
  bool ends_session_after_lcp = false;
  // Grants the session and ends it in the same breath, as a concentrator whose PPP daemon
  // cannot start does: the PADT arrives with the PADS.
  bool ends_session_at_once = false;
  std::optional<BadOffer> bad_offer;
  bool confirms_another_service = false;
  std::string password = kPassword;
  // Sends broken and foreign copies of each frame ahead of it.
  bool hostile = false;

  std::vector<Bytes> ipcp_requests;  // Whole PPP packets, protocol first.
  int lcp_requests = 0;

 private:
  void Send(PppoeCode code, uint16_t session, ByteSpan payload, uint16_t type,
            const MacAddress& destination = kClientMac) {
    Bytes frame = BuildPppoeFrame(destination, kAcMac, type, code, session, payload);
    if (hostile) SendBroken(frame);
    card_.Deliver(std::move(frame));
  }
  void SendPpp(PppProtocol protocol, PppCode code, uint8_t id, ByteSpan data) {
    SendPpp(protocol, Raw(code), id, data);
  }
  void SendPpp(PppProtocol protocol, uint8_t code, uint8_t id, ByteSpan data) {
    Send(PppoeCode::Session, kSessionId, BuildPppPacket(protocol, code, id, data),
         kPppoeSessionType);
  }

  void SendBroken(const Bytes& frame) {
    std::vector<Bytes> broken;
    broken.emplace_back(frame.begin(), frame.begin() + static_cast<long>(frame.size() / 2));
    broken.push_back(frame);
    broken.back()[18] = broken.back()[19] = 0xFF;  // PPPoE length past the end.
    if (frame[12] == 0x88 && frame[13] == 0x63 && frame.size() > 23) {
      broken.push_back(frame);
      broken.back()[22] = broken.back()[23] = 0xFF;  // A tag past the end.
    }
    if (frame[13] == 0x64 && frame.size() >= 26) {
      for (uint16_t length : {0xFFFF, 3}) {
        broken.push_back(frame);
        broken.back()[24] = static_cast<uint8_t>(length >> 8);
        broken.back()[25] = static_cast<uint8_t>(length);
      }
      if (frame[22] >= 1 && frame[22] <= 4 && frame.size() > 27) {
        for (uint8_t length : {0, 1, 0xFF}) {
          broken.push_back(frame);
          broken.back()[27] = length;  // The first option's own length.
        }
      }
      broken.push_back(frame);
      broken.back()[11] ^= 0x40;  // From someone else.
      broken.push_back(frame);
      broken.back()[17] ^= 0x01;  // Another session.
    }
    for (Bytes& bad : broken) card_.Deliver(std::move(bad));
  }

  void OnFrame(const Bytes& bytes) {
    auto frame = ParsePppoeFrame(bytes);
    ASSERT_TRUE(frame.ok());
    if (frame->ethertype == kPppoeDiscoveryType) return OnDiscovery(*frame);
    ASSERT_EQ(frame->ethertype, kPppoeSessionType);
    EXPECT_EQ(frame->session_id, kSessionId);
    EXPECT_EQ(frame->destination, kAcMac);
    const uint16_t protocol = BeU16At(frame->payload);
    auto packet = ParsePppPacket(frame->payload.subspan(2));
    ASSERT_TRUE(packet.ok());
    if (protocol == Raw(PppProtocol::Lcp)) return OnLcp(*packet);
    if (protocol == Raw(PppProtocol::Pap)) return OnPap(*packet);
    if (protocol == Raw(PppProtocol::Chap)) return OnChap(*packet);
    if (protocol == Raw(PppProtocol::Ipcp)) return OnIpcp(*packet, Copy(frame->payload));
  }

  void OnDiscovery(const PppoeFrame& frame) {
    auto tags = ParsePppoeTags(frame.payload);
    ASSERT_TRUE(tags.ok());
    Bytes host_uniq;
    for (const auto& tag : *tags) {
      if (tag.type == Raw(PppoeTagType::HostUniq)) host_uniq = Copy(tag.value);
    }
    const uint8_t service[] = {'B', 'I', 'O', 'S'};
    const uint8_t ac_name[] = {'t', 'e', 's', 't', '-', 'a', 'c'};
    Bytes payload;
    auto add = [&](Bytes tag) { payload.insert(payload.end(), tag.begin(), tag.end()); };
    if (frame.code == Raw(PppoeCode::Padi) && answers_discovery) {
      const auto bad = [&](BadOffer kind) { return bad_offer == kind; };
      if (bad(BadOffer::WrongHostUniq)) host_uniq[0] ^= 0x80;
      if (bad(BadOffer::ShortHostUniq)) host_uniq.resize(2);
      add(Tag(PppoeTagType::ServiceName, service));
      if (!bad(BadOffer::NoAcName)) add(Tag(PppoeTagType::AcName, ac_name));
      if (!bad(BadOffer::NoHostUniq)) add(Tag(PppoeTagType::HostUniq, host_uniq));
      if (bad(BadOffer::ErrorTag)) add(Tag(PppoeTagType::GenericError, Bytes{'n', 'o'}));
      add(Tag(PppoeTagType::AcCookie, Bytes(20, 0xC0)));
      Send(PppoeCode::Pado, 0, payload, kPppoeDiscoveryType,
           bad(BadOffer::Broadcast) ? kBroadcastMac : kClientMac);
    } else if (frame.code == Raw(PppoeCode::Padr)) {
      const uint8_t other[] = {'O', 'T', 'H', 'E', 'R'};
      add(Tag(PppoeTagType::ServiceName, confirms_another_service ? ByteSpan(other) : service));
      add(Tag(PppoeTagType::HostUniq, host_uniq));
      Send(PppoeCode::Pads, kSessionId, payload, kPppoeDiscoveryType);
      if (ends_session_at_once) Send(PppoeCode::Padt, kSessionId, {}, kPppoeDiscoveryType);
    }
  }

  void OnLcp(const PppPacket& packet) {
    if (packet.code == Raw(PppCode::ConfigureRequest)) {
      ++lcp_requests;
      if (!answers_lcp) return;
      if (!sent_request_) {
        sent_request_ = true;
        Bytes options = {1, 4, 0x05, 0xD4, 5, 6, 0xCA, 0xFE, 0xBA, 0xBE};
        if (auth_ == Auth::Pap) options.insert(options.end(), {3, 4, 0xC0, 0x23});
        if (auth_ == Auth::Chap) options.insert(options.end(), {3, 5, 0xC2, 0x23, 5});
        SendPpp(PppProtocol::Lcp, PppCode::ConfigureRequest, 0x21, options);
      }
      SendPpp(PppProtocol::Lcp, PppCode::ConfigureAck, packet.identifier, packet.data);
      we_acked_ = true;
    } else if (packet.code == Raw(PppCode::ConfigureAck) && packet.identifier == 0x21) {
      they_acked_ = true;
    }
    if (we_acked_ && they_acked_ && !authenticating_) {
      authenticating_ = true;
      if (ends_session_after_lcp) {
        Send(PppoeCode::Padt, kSessionId, {}, kPppoeDiscoveryType);
      } else if (auth_ == Auth::Chap) {
        for (size_t i = 0; i < challenge_.size(); ++i) challenge_[i] = static_cast<uint8_t>(i * 7);
        Bytes data = {static_cast<uint8_t>(challenge_.size())};
        data.insert(data.end(), challenge_.begin(), challenge_.end());
        data.insert(data.end(), {'a', 'c'});
        SendPpp(PppProtocol::Chap, 1, 0x42, data);
      } else if (auth_ == Auth::None) {
        StartIpcp();
      }
    }
  }

  void OnPap(const PppPacket& packet) {
    ASSERT_EQ(auth_, Auth::Pap);
    const ByteSpan data = packet.data;
    const size_t name_size = data[0];
    const std::string name(data.begin() + 1, data.begin() + 1 + static_cast<long>(name_size));
    const std::string secret(data.begin() + 2 + static_cast<long>(name_size), data.end());
    const bool good = name == kName && secret == password;
    SendPpp(PppProtocol::Pap, good ? 2 : 3, packet.identifier, {});
    if (good) StartIpcp();
  }

  void OnChap(const PppPacket& packet) {
    ASSERT_EQ(auth_, Auth::Chap);
    ASSERT_EQ(packet.code, 2);
    ASSERT_EQ(packet.identifier, 0x42);
    ASSERT_EQ(packet.data[0], 16);
    Bytes input = {0x42};
    input.insert(input.end(), password.begin(), password.end());
    input.insert(input.end(), challenge_.begin(), challenge_.end());
    const Md5Digest expected = Md5(input);
    const bool good = std::equal(expected.begin(), expected.end(), packet.data.begin() + 1);
    EXPECT_EQ(std::string(packet.data.begin() + 17, packet.data.end()), kName);
    SendPpp(PppProtocol::Chap, good ? 3 : 4, packet.identifier, {});
    if (good) StartIpcp();
  }

  void StartIpcp() {
    const uint8_t own[] = {3, 6, 10, 0, 0, 1};
    SendPpp(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x31, own);
  }

  void OnIpcp(const PppPacket& packet, Bytes whole) {
    if (packet.code != Raw(PppCode::ConfigureRequest)) return;
    ipcp_requests.push_back(std::move(whole));
    auto options = ParsePppOptions(packet.data);
    ASSERT_TRUE(options.ok());
    for (const auto& option : *options) {
      if (option.type == 0x83) {
        return SendPpp(PppProtocol::Ipcp, PppCode::ConfigureReject, packet.identifier,
                       option.whole);
      }
    }
    const uint8_t wanted[] = {10, 0, 0, 5};
    if (!SameBytes((*options)[0].value, wanted)) {
      const uint8_t nak[] = {3, 6, 10, 0, 0, 5, 0x81, 6, 10, 0, 0, 1};
      return SendPpp(PppProtocol::Ipcp, PppCode::ConfigureNak, packet.identifier, nak);
    }
    SendPpp(PppProtocol::Ipcp, PppCode::ConfigureAck, packet.identifier, packet.data);
  }

  host::ManagedNetwork& card_;
  Auth auth_;
  bool sent_request_ = false;
  bool we_acked_ = false;
  bool they_acked_ = false;
  bool authenticating_ = false;
  std::array<uint8_t, 8> challenge_{};
};

// What the driver tells the status-code protocol.
std::string debug_text;

EFI_STATUS EFIAPI CaptureReport(uint32_t /*type*/, uint32_t /*value*/, uint32_t /*instance*/,
                                const Guid* /*caller*/, const EFI_STATUS_CODE_DATA* data) {
  if (data != nullptr) {
    const char* text = reinterpret_cast<const char*>(data) + data->HeaderSize + sizeof(uint32_t);
    debug_text += text;
  }
  return EFI_SUCCESS;
}

class PppoeClient : public testing::Test {
 protected:
  explicit PppoeClient(Auth auth = Auth::Pap) : peer(card, auth) {
    debug_text.clear();
    firmware.handles().Install(&reporter);
    std::strcpy(config.Login_Name, kName);
    std::strcpy(config.Login_Password, kPassword);
    protocol.ImageHandle = firmware.image();
  }

  EFI_STATUS Connect() {
    const EFI_STATUS init = protocol.PPPOEInit(&protocol, card.device(), &instance, &config);
    if (IsError(init)) return init;
    TRY(protocol.Discovery(&protocol, instance));
    return protocol.Session(&protocol, instance, &local, &dns);
  }

  std::vector<Bytes> SentOfType(uint16_t type, uint8_t code) const {
    std::vector<Bytes> frames;
    for (const auto& sent : card.sent()) {
      if (sent.frame[12] == type >> 8 && sent.frame[13] == (type & 0xFF) &&
          sent.frame[15] == code) {
        frames.push_back(sent.frame);
      }
    }
    return frames;
  }

  void ExpectEverythingReleased() {
    EXPECT_EQ(card.children(), 0u);
    EXPECT_EQ(card.ip4_children(), 0u);
    EXPECT_EQ(card.pending_receives(), 0u);
    EXPECT_EQ(card.unrecycled(), 0u);
  }

  host::Firmware firmware;
  EFI_STATUS_CODE_PROTOCOL reporter{CaptureReport};
  host::ManagedNetwork card{firmware, kClientMac};
  Concentrator peer;
  PppoeConfigData config{};
  KESTO_PPPOE_PROTOCOL& protocol = PppoeProtocol();
  PPPOEService* instance = nullptr;
  EFI_IPv4_ADDRESS local{};
  EFI_IPv4_ADDRESS dns{};
};

class PppoeClientWith : public PppoeClient, public testing::WithParamInterface<Auth> {
 protected:
  PppoeClientWith() : PppoeClient(GetParam()) {}
};

TEST_P(PppoeClientWith, ConnectsAndPublishesTheSession) {
  EXPECT_EQ(Connect(), EFI_SUCCESS) << debug_text;
  EXPECT_EQ(local, (EFI_IPv4_ADDRESS{{10, 0, 0, 5}}));
  EXPECT_EQ(dns, (EFI_IPv4_ADDRESS{{10, 0, 0, 1}}));

  // Asked for everything with zeros; without the rejected secondary server; with the Nak's values.
  ASSERT_EQ(peer.ipcp_requests.size(), 3u);
  auto options = [&](size_t i) {
    const Bytes& r = peer.ipcp_requests[i];
    return std::string(r.begin() + 6, r.end());
  };
  EXPECT_EQ(options(0), std::string("\x03\x06\0\0\0\0\x81\x06\0\0\0\0\x83\x06\0\0\0\0", 18));
  EXPECT_EQ(options(1), std::string("\x03\x06\0\0\0\0\x81\x06\0\0\0\0", 12));
  EXPECT_EQ(options(2), std::string("\x03\x06\x0a\0\0\x05\x81\x06\x0a\0\0\x01", 12));

  const auto* published = Locate<KestoPppoeData>();
  ASSERT_NE(published, nullptr);
  const uint8_t expected[22] = {1, 0x02, 0, 0,    0,    0,    0x01, 0x02, 0,    0,    0,
                                0, 0xAC, 0, 0x64, 0x88, 0x11, 0,    0x12, 0x34, 0x21, 0x00};
  EXPECT_TRUE(SameBytes(BytesOf(*published), expected));

  EXPECT_EQ(protocol.PPPOE_Stop(&protocol, instance), EFI_SUCCESS);
  EXPECT_EQ(published->active, 0);
  const auto padts = SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt));
  ASSERT_EQ(padts.size(), 1u);
  EXPECT_EQ(padts[0][16] << 8 | padts[0][17], kSessionId);
  ExpectEverythingReleased();

  EXPECT_FALSE(debug_text.empty());
  EXPECT_EQ(debug_text.find(kName), std::string::npos);
  EXPECT_EQ(debug_text.find(kPassword), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Authentication, PppoeClientWith,
                         testing::Values(Auth::Pap, Auth::Chap, Auth::None));

TEST_F(PppoeClient, DropsMalformedAndForeignFramesOnTheWay) {
  peer.hostile = true;
  EXPECT_EQ(Connect(), EFI_SUCCESS) << debug_text;
  EXPECT_EQ(local, (EFI_IPv4_ADDRESS{{10, 0, 0, 5}}));
  EXPECT_EQ(peer.ipcp_requests.size(), 3u);
  EXPECT_EQ(card.unrecycled(), 0u);
  protocol.PPPOE_Stop(&protocol, instance);
}

TEST_F(PppoeClient, GivesUpAfterSixPadisWithoutAConcentrator) {
  peer.answers_discovery = false;
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  EXPECT_EQ(protocol.Discovery(&protocol, instance), EFI_UNSUPPORTED);
  firmware.RunFor(5000);
  const auto& sent = card.sent();
  ASSERT_EQ(sent.size(), 6u);
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].frame[15], Raw(PppoeCode::Padi));
    if (i > 0) {
      EXPECT_EQ(sent[i].at_ms - sent[i - 1].at_ms, 500u);
    }
  }
  EXPECT_EQ(protocol.Session(&protocol, instance, &local, &dns), EFI_NOT_READY);
  protocol.PPPOE_Stop(&protocol, instance);
  ExpectEverythingReleased();
}

class PppoeOffer : public PppoeClient, public testing::WithParamInterface<BadOffer> {};

TEST_P(PppoeOffer, IsIgnoredAndThePadiResent) {
  peer.bad_offer = GetParam();
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  EXPECT_EQ(protocol.Discovery(&protocol, instance), EFI_UNSUPPORTED);
  EXPECT_EQ(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padi)).size(), 6u);
  EXPECT_TRUE(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padr)).empty());
  protocol.PPPOE_Stop(&protocol, instance);
}

INSTANTIATE_TEST_SUITE_P(Bad, PppoeOffer,
                         testing::Values(BadOffer::NoAcName, BadOffer::NoHostUniq,
                                         BadOffer::WrongHostUniq, BadOffer::ShortHostUniq,
                                         BadOffer::ErrorTag, BadOffer::Broadcast));

TEST_F(PppoeClient, ConfirmationOfAnotherServiceIsTerminated) {
  peer.confirms_another_service = true;
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  EXPECT_EQ(protocol.Discovery(&protocol, instance), EFI_UNSUPPORTED);
  const auto padts = SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt));
  ASSERT_EQ(padts.size(), 1u);
  EXPECT_EQ(padts[0][16] << 8 | padts[0][17], kSessionId);
  protocol.PPPOE_Stop(&protocol, instance);
  EXPECT_EQ(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt)).size(), 1u);
}

TEST_F(PppoeClient, WrongPasswordIsRefusedAndTheSessionEnds) {
  peer.password = "other";
  EXPECT_EQ(Connect(), EFI_INVALID_PARAMETER);
  protocol.PPPOE_Stop(&protocol, instance);
  ASSERT_EQ(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt)).size(), 1u);
  EXPECT_EQ(Locate<KestoPppoeData>(), nullptr);
}

TEST_F(PppoeClient, ConcentratorsPadtEndsTheSession) {
  peer.ends_session_after_lcp = true;
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  protocol.PPPOE_Stop(&protocol, instance);
  // The concentrator ended it already: nothing to tell it.
  EXPECT_TRUE(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt)).empty());
}

TEST_F(PppoeClient, SessionEndedAsSoonAsGrantedStillCountsAsDiscovered) {
  peer.ends_session_at_once = true;
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  // Discovery did find the concentrator and got a session from it; that the session is over is
  // for the next step to report, whenever the end was heard.
  EXPECT_EQ(protocol.Discovery(&protocol, instance), EFI_SUCCESS) << debug_text;
  EXPECT_EQ(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padr)).size(), 1u);
  EXPECT_EQ(protocol.Session(&protocol, instance, &local, &dns), EFI_NOT_READY);
  protocol.PPPOE_Stop(&protocol, instance);
  EXPECT_TRUE(SentOfType(kPppoeDiscoveryType, Raw(PppoeCode::Padt)).empty());
  ExpectEverythingReleased();
}

TEST_F(PppoeClient, SilentPeerEndsTheSessionInTime) {
  peer.answers_lcp = false;
  const uint64_t start = firmware.scheduler().now();
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_EQ(peer.lcp_requests, 10);
  EXPECT_LT((firmware.scheduler().now() - start) / host::Scheduler::kMillisecond, 40'000u);
  protocol.PPPOE_Stop(&protocol, instance);
}

TEST_F(PppoeClient, AnotherInitReleasesTheEarlierClient) {
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  PPPOEService* earlier = instance;
  ASSERT_EQ(protocol.PPPOEInit(&protocol, card.device(), &instance, &config), EFI_SUCCESS);
  EXPECT_EQ(card.children(), 1u);
  EXPECT_EQ(card.ip4_children(), 1u);
  // The earlier one is stopped, and still safe to stop again; a stranger is refused.
  EXPECT_EQ(protocol.PPPOE_Stop(&protocol, earlier), EFI_SUCCESS);
  EXPECT_EQ(protocol.Discovery(&protocol, earlier), EFI_NOT_STARTED);
  EXPECT_EQ(protocol.Discovery(&protocol, reinterpret_cast<PPPOEService*>(&config)),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(protocol.PPPOEInit(&protocol, nullptr, &instance, &config), EFI_ABORTED);
  protocol.PPPOE_Stop(&protocol, instance);
  ExpectEverythingReleased();
}

}  // namespace
}  // namespace utilities::net
