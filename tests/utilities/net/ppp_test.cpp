/*
 * Checks the dial-up protocols byte by byte: the MD5 digest, the PPPoE and PPP codecs, and the
 * link that negotiates LCP, then PAP or CHAP if the peer asks for it, then IPCP. The fixture plays
 * the peer: it feeds packets into the link and collects the link's answers in a list. Random
 * numbers come from a counter, so magic numbers are known beforehand. Packets here start with two
 * bytes of protocol, followed by code, identifier and a two-byte length, so options start at byte
 * 6.
 */
#include <gtest/gtest.h>

#include <string>

#include "utilities/net/chap.h"
#include "utilities/net/md5.h"
#include "utilities/net/pap.h"
#include "utilities/net/ppp_link.h"
#include "utilities/net/pppoe_frame.h"

namespace utilities::net {
namespace {

// Each byte becomes two lowercase digits, high half first, so byte n of a packet stands at
// character 2n. The tests that cut the text with substr count on this.
std::string Hex(ByteSpan bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// The last two messages matter for the 64-byte blocks: 62 bytes leave no room for the padding and
// length in the first block, and 80 bytes pass its end themselves.
TEST(Md5, MatchesTheReferenceVectors) {
  const struct {
    std::string_view message;
    std::string_view digest;
  } kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Hex(Md5(Text(c.message))), c.digest) << c.message;
}

TEST(PppoeCodec, RejectsMalformedFramesAndTags) {
  const MacAddress a = {1, 2, 3, 4, 5, 6};
  // A tag is a two-byte type, a two-byte length and the value: type 0x0101, length 4, "BIOS".
  const uint8_t tags[] = {0x01, 0x01, 0x00, 0x04, 'B', 'I', 'O', 'S'};
  const Bytes good = BuildPppoeFrame(a, a, kPppoeDiscoveryType, PppoeCode::Pado, 0, tags);
  ASSERT_TRUE(ParsePppoeFrame(good).ok());
  ASSERT_EQ(ParsePppoeTags(ParsePppoeFrame(good)->payload)->size(), 1u);

  Bytes padded = good;
  // The frame has 28 bytes: 14 of Ethernet header, 6 of PPPoE header and 8 of tags. The payload
  // must be cut by the length in the PPPoE header, not by the size of the frame.
  padded.resize(60);  // Ethernet padding is not payload.
  EXPECT_EQ(ParsePppoeFrame(padded)->payload.size(), sizeof(tags));

  // Each shorter cut, from 0 to 27 bytes, lacks something that the headers promise.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(ParsePppoeFrame(ByteSpan(good).first(size)).ok()) << size;
  }
  Bytes wrong_version = good;
  // Byte 14 is the first after the Ethernet header and holds version and type, four bits each,
  // both 1 in a valid frame.
  wrong_version[14] = 0x12;
  EXPECT_FALSE(ParsePppoeFrame(wrong_version).ok());

  // Promises nine bytes of value and has one.
  const uint8_t long_tag[] = {0x01, 0x02, 0x00, 0x09, 'x'};
  const uint8_t short_header[] = {0x01, 0x02, 0x00};
  // A tag of type 0 ends the list, so the stray byte behind it is not read as another tag.
  const uint8_t end_then_junk[] = {0x00, 0x00, 0x00, 0x00, 0xFF};
  EXPECT_FALSE(ParsePppoeTags(long_tag).ok());
  EXPECT_FALSE(ParsePppoeTags(short_header).ok());
  EXPECT_TRUE(ParsePppoeTags(end_then_junk)->empty());
}

TEST(PppCodec, DropsPacketsAndOptionsWhoseLengthsLie) {
  const uint8_t cases[][6] = {
      {1, 1, 0x00, 0x03, 0, 0},  // Shorter than its own header.
      {1, 1, 0x00, 0x07, 0, 0},  // Longer than the bytes.
  };
  for (const auto& bytes : cases) EXPECT_FALSE(ParsePppPacket(bytes).ok());
  // The length says 4, which is the header alone, so the two bytes behind it are padding and not
  // part of the packet.
  const uint8_t padded[] = {2, 9, 0x00, 0x04, 0xEE, 0xEE};
  EXPECT_EQ(ParsePppPacket(padded)->whole.size(), 4u);

  // An option's length counts its own type and length bytes, so less than 2 is impossible. A
  // parser that accepted 0 would never move on.
  const uint8_t zero_length[] = {1, 0, 5, 6, 0, 0, 0, 1};
  const uint8_t one_length[] = {1, 1};
  // Claims four bytes where three are left.
  const uint8_t past_end[] = {1, 4, 5};
  EXPECT_FALSE(ParsePppOptions(zero_length).ok());
  EXPECT_FALSE(ParsePppOptions(one_length).ok());
  EXPECT_FALSE(ParsePppOptions(past_end).ok());
}

TEST(PppoeCodec, KeepsDiscoveryTagsWithinTheirLimit) {
  PppoeTagWriter tags;
  // Each tag costs four bytes of header. This one leaves exactly 8 bytes free, which the next tag
  // fills with 4 + 4, so that even one more byte of value has to be refused without changing what
  // was written.
  const Bytes big(kPppoeMaxTagPayload - 4 - 8, 0xAB);
  EXPECT_EQ(tags.Append(PppoeTagType::AcCookie, big), EFI_SUCCESS);
  EXPECT_EQ(tags.Append(PppoeTagType::HostUniq, Bytes(4)), EFI_SUCCESS);
  EXPECT_EQ(tags.Append(PppoeTagType::HostUniq, Bytes(1)), EFI_ABORTED);
  EXPECT_EQ(tags.bytes().size(), kPppoeMaxTagPayload);
}

// The link's side of a conversation: what it sends is kept, as PPP packets.
class Link : public testing::Test, public PppSender {
 protected:
  EFI_STATUS SendPpp(Bytes packet) override {
    sent.push_back(std::move(packet));
    return EFI_SUCCESS;
  }

  void Make(std::string_view name = "user", std::string_view password = "secret") {
    // The counter starts over with each link, so its first magic number is 0x11223344 and a
    // replacement is 0x11223345. The sent packets are not cleared here.
    next_random = 0x11223344;
    PppLinkSettings settings;
    settings.login_name = name;
    settings.login_password = password;
    link.emplace(*this, settings, [this] { return next_random++; });
  }

  // A packet from the peer.
  void Peer(PppProtocol protocol, PppCode code, uint8_t id, Bytes data) {
    link->Receive(BuildPppPacket(protocol, Raw(code), id, data));
  }
  void Peer(PppProtocol protocol, uint8_t code, uint8_t id, Bytes data) {
    link->Receive(BuildPppPacket(protocol, code, id, data));
  }

  // Hands out the newest packet and forgets the others with it, so a later check for an empty list
  // sees just what came afterwards.
  Bytes TakeLast() {
    EXPECT_FALSE(sent.empty());
    if (sent.empty()) return {};
    // Kept so that LastId still answers once the list is empty. Comparisons that call both in one
    // expression rely on it, since C++ does not fix which argument is evaluated first.
    last_sent = sent.back();
    sent.clear();
    return last_sent;
  }
  // The identifier of the newest packet that the link sent.
  uint8_t LastId() const { return (sent.empty() ? last_sent : sent.back()).at(3); }

  // Opens LCP: the peer acks the request and sends its own with `options`.
  void OpenLcp(Bytes options = {}) {
    Make();
    ASSERT_EQ(link->Start(), EFI_SUCCESS);
    // An Ack has to repeat the requested options unchanged, so they are copied from the link's own
    // request, behind its 6 bytes of headers.
    Peer(PppProtocol::Lcp, PppCode::ConfigureAck, LastId(), Copy(ByteSpan(sent.back()).subspan(6)));
    // Drops the LCP request, so what is left afterwards is the answer to the peer and whatever the
    // next phase sends.
    sent.clear();
    Peer(PppProtocol::Lcp, PppCode::ConfigureRequest, 0x50, std::move(options));
    ASSERT_EQ(link->lcp_state(), PppState::Opened);
  }

  std::vector<Bytes> sent;
  Bytes last_sent;
  std::optional<PppLink> link;
  uint32_t next_random = 0x11223344;
};

TEST_F(Link, FirstLcpRequestCarriesMruAndMagic) {
  Make();
  ASSERT_EQ(link->Start(), EFI_SUCCESS);
  // Read in parts: protocol c021, code 01, identifier 01, length 14, then an MRU of 0x05d4, which
  // is 1492, and the magic number.
  EXPECT_EQ(Hex(TakeLast()), "c0210101000e010405d4050611223344");
  EXPECT_EQ(link->lcp_state(), PppState::ReqSent);
}

// Acceptable options are acknowledged as they came. A value the link does not want is answered by
// code 3 with one that it would take, and an option it cannot handle by code 4, which names just
// that option and not the good ones beside it.
TEST_F(Link, AnswersThePeersLcpOptions) {
  const struct {
    const char* name;
    Bytes options;
    std::string reply;  // Code onwards, after the identifier and length.
    PppAuthentication authentication;
  } kCases[] = {
      {"CHAP with MD5", {3, 5, 0xC2, 0x23, 5}, "02", PppAuthentication::Chap},
      {"PAP", {3, 4, 0xC0, 0x23}, "02", PppAuthentication::Pap},
      {"EAP",
       {3, 4, 0xC2, 0x27},
       "03"
       "0304c023",
       PppAuthentication::None},
      {"CHAP with another algorithm",
       {3, 5, 0xC2, 0x23, 0x80},
       "03"
       "0304c023",
       PppAuthentication::None},
      {"unknown option 13",
       {1, 4, 5, 0xD4, 13, 3, 6},
       "04"
       "0d0306",
       PppAuthentication::None},
      {"our own magic",
       {5, 6, 0x11, 0x22, 0x33, 0x44},
       "03"
       "050611223345",
       PppAuthentication::None},
      {"a wrong-sized MRU",
       {1, 3, 5},
       "04"
       "010305",
       PppAuthentication::None},
  };
  for (const auto& c : kCases) {
    Make();
    link->Start();
    // Removes the link's own request, so that TakeLast can return nothing but the reply.
    sent.clear();
    Peer(PppProtocol::Lcp, PppCode::ConfigureRequest, 0x77, c.options);
    const Bytes reply = TakeLast();
    ASSERT_GE(reply.size(), 6u) << c.name;
    // Compares the code and the options, leaving out identifier and length. For an accepted case
    // the table holds just "02", and the options sent are appended as the expected echo.
    EXPECT_EQ(Hex(ByteSpan(reply).subspan(2, 1)) + Hex(ByteSpan(reply).subspan(6)),
              c.reply[1] == '2' ? "02" + Hex(c.options) : c.reply)
        << c.name;
    EXPECT_EQ(reply[3], 0x77) << c.name;
    // A refused method must not be remembered: authentication stays None unless the request was
    // acknowledged.
    EXPECT_EQ(link->lcp_options().authentication(), c.authentication) << c.name;
    EXPECT_EQ(link->lcp_state(), c.reply[1] == '2' ? PppState::AckSent : PppState::ReqSent)
        << c.name;
  }
}

TEST_F(Link, OpensOnAckThenRequestAndAnswersEchoWithItsMagic) {
  Make();
  link->Start();
  Peer(PppProtocol::Lcp, PppCode::ConfigureAck, LastId(),
       {1, 4, 5, 0xD4, 5, 6, 0x11, 0x22, 0x33, 0x44});
  EXPECT_EQ(link->lcp_state(), PppState::AckRcvd);
  Peer(PppProtocol::Lcp, PppCode::ConfigureRequest, 1, {});
  EXPECT_EQ(link->lcp_state(), PppState::Opened);
  sent.clear();

  Peer(PppProtocol::Lcp, PppCode::EchoRequest, 9, {0xAA, 0xBB, 0xCC, 0xDD, 'h', 'i'});
  // The reply carries the link's magic number in place of the peer's and returns the data behind
  // it. Its length is 4 + 4 + 2 = 10.
  EXPECT_EQ(Hex(TakeLast()), "c0210a09000a11223344" + Hex(Text("hi")));
  Peer(PppProtocol::Lcp, PppCode::EchoRequest, 9, {0xAA});  // No room for a magic number.
  EXPECT_TRUE(sent.empty());

  // Without authentication, IPCP starts at once with everything unknown.
  EXPECT_EQ(link->phase(), PppPhase::Ipcp);
  EXPECT_EQ(link->ipcp_state(), PppState::ReqSent);
}

TEST_F(Link, IgnoresAnAnswerToAnOlderRequest) {
  Make();
  link->Start();
  // The identifier is one ahead of the request in flight, so the Ack is dropped and the state
  // stays as it was. The cast keeps the sum within one byte.
  Peer(PppProtocol::Lcp, PppCode::ConfigureAck, static_cast<uint8_t>(LastId() + 1), {});
  EXPECT_EQ(link->lcp_state(), PppState::ReqSent);
}

TEST_F(Link, ResendsWithoutWhatThePeerRejectsOrNaks) {
  Make();
  link->Start();
  Peer(PppProtocol::Lcp, PppCode::ConfigureReject, LastId(), {1, 4, 5, 0xD4});
  // Length 10 is the header and the magic number; the rejected MRU is gone.
  EXPECT_EQ(Hex(ByteSpan(TakeLast()).subspan(4)), "000a050611223344");
  Peer(PppProtocol::Lcp, PppCode::ConfigureNak, LastId(), {5, 6, 0x11, 0x22, 0x33, 0x44});
  // A magic number that the peer sees as its own is replaced, and kept for the echoes.
  EXPECT_EQ(Hex(ByteSpan(TakeLast()).subspan(4)), "000a050611223345");
  EXPECT_EQ(link->lcp_options().magic(), 0x11223345u);
  EXPECT_EQ(link->lcp_state(), PppState::ReqSent);
}

TEST_F(Link, RejectsUnknownProtocolsAndCodes) {
  OpenLcp();
  sent.clear();
  link->Receive(Bytes{0x00, 0x57, 1, 2, 3});
  // The Protocol-Reject returns the unknown protocol number and its three data bytes, so its
  // length is 4 + 2 + 3 = 9. It has an identifier of the link's own, as there is none to copy.
  EXPECT_EQ(Hex(TakeLast()), "c02108" + Hex(Bytes{LastId()}) +
                                 "000900570102"
                                 "03");
  Peer(PppProtocol::Lcp, 12, 0x33, {7});
  // A Code-Reject holds the whole refused packet, 5 bytes behind its own 4, and here carries the
  // same identifier as that packet.
  EXPECT_EQ(Hex(TakeLast()),
            "c02107330009"
            "0c33000507");
  link->Receive(Bytes{0x21, 0x45, 0x00});  // A compressed IPv4 protocol field.
  // IPv4 packets, in the short or the full form of the protocol field, are known traffic and must
  // not draw a Protocol-Reject.
  link->Receive(Bytes{0x00, 0x21, 0x45, 0x00});
  EXPECT_TRUE(sent.empty());
}

TEST_F(Link, PeerTerminatingAnOpenLinkLeavesItStopping) {
  OpenLcp();
  sent.clear();
  Peer(PppProtocol::Lcp, PppCode::TerminateRequest, 0x44, {});
  EXPECT_EQ(Hex(TakeLast()), "c02106440004");
  EXPECT_EQ(link->lcp_state(), PppState::Stopping);
  // The first request is acknowledged and leaves the link waiting in Stopping; a second one takes
  // it down to Starting and settles the outcome.
  Peer(PppProtocol::Lcp, PppCode::TerminateRequest, 0x45, {});
  EXPECT_EQ(link->lcp_state(), PppState::Starting);
  EXPECT_EQ(link->outcome(), PppOutcome::LcpFailed);
}

TEST_F(Link, RestartsAnUnansweredRequestThenGivesUp) {
  Make();
  link->Start();
  size_t requests = sent.size();
  // The limit of 200 ticks ends the loop even if the link never gives up.
  for (int tick = 0; tick < 200 && link->outcome() == PppOutcome::Pending; ++tick) link->Tick();
  EXPECT_EQ(link->outcome(), PppOutcome::LcpFailed);
  requests = sent.size();
  // The first request from Start counts too, as nothing has cleared the list since then.
  EXPECT_EQ(requests, PppAutomaton::kMaxRequests);
  for (const Bytes& request : sent) EXPECT_EQ(request[2], Raw(PppCode::ConfigureRequest));
}

TEST_F(Link, PapSendsTheLoginAndFailsOnNak) {
  OpenLcp({3, 4, 0xC0, 0x23});
  EXPECT_EQ(link->phase(), PppPhase::Pap);
  const Bytes request = TakeLast();
  // Name and password each follow a length byte: 4 + (1 + 4) + (1 + 6) = 16, the 0010 in the text.
  EXPECT_EQ(Hex(request), "c02301" + Hex(Bytes{request[3]}) + "001004" + Hex(Text("user")) + "06" +
                              Hex(Text("secret")));
  Peer(PppProtocol::Pap, 3, request[3], {});
  EXPECT_EQ(link->outcome(), PppOutcome::PapFailed);
}

TEST_F(Link, PapAckStartsIpcp) {
  OpenLcp({3, 4, 0xC0, 0x23});
  Peer(PppProtocol::Pap, 1, 1, {0, 0});  // A request to us is not answered.
  Peer(PppProtocol::Pap, 2, LastId(), {0});
  EXPECT_EQ(link->phase(), PppPhase::Ipcp);
  // Length 22 is the header and three options of 6 bytes: the address, 0x03, and two DNS servers,
  // 0x81 and 0x83. Zeros ask the peer to supply the values.
  EXPECT_EQ(Hex(TakeLast()),
            "802101" + Hex(Bytes{LastId()}) + "0016030600000000810600000000830600000000");
}

TEST_F(Link, ChapAnswersTheChallengeWithTheDigest) {
  Make();
  link->Start();
  // A challenge before LCP is open is not for this link yet.
  Peer(PppProtocol::Chap, 1, 0x12, {4, 1, 2, 3, 4});
  // The one packet is the LCP request from Start; the early challenge got no response.
  EXPECT_EQ(sent.size(), 1u);
  OpenLcp({3, 5, 0xC2, 0x23, 5});
  EXPECT_EQ(link->phase(), PppPhase::Chap);

  for (size_t size : {16, 8}) {
    Bytes challenge(size);
    for (size_t i = 0; i < size; ++i) challenge[i] = static_cast<uint8_t>(0xA0 + i);
    // A challenge is a length byte, the value and then the peer's name, which must stay out of the
    // digest.
    Bytes data = {static_cast<uint8_t>(size)};
    data.insert(data.end(), challenge.begin(), challenge.end());
    data.insert(data.end(), {'a', 'c'});
    Peer(PppProtocol::Chap, 1, 0x12, data);
    // CHAP hashes the identifier, the secret and the challenge in this order, with nothing between
    // them.
    Bytes expected_input = {0x12};
    expected_input.insert(expected_input.end(), {'s', 'e', 'c', 'r', 'e', 't'});
    expected_input.insert(expected_input.end(), challenge.begin(), challenge.end());
    // The digest has 16 bytes for either challenge size, so the length stays 4 + 1 + 16 + 4 = 25,
    // or 0x19.
    EXPECT_EQ(Hex(TakeLast()),
              "c2230212"
              "0019"
              "10" +
                  Hex(Md5(expected_input)) + Hex(Text("user")))
        << size;
  }
  Peer(PppProtocol::Chap, 1, 0x13, {9, 1, 2});  // The value passes the packet's end.
  EXPECT_TRUE(sent.empty());
  Peer(PppProtocol::Chap, 3, 0x12, {});
  EXPECT_EQ(link->phase(), PppPhase::Ipcp);
  EXPECT_EQ(link->ipcp_state(), PppState::ReqSent);
}

TEST_F(Link, ChapFailureIsARefusal) {
  OpenLcp({3, 5, 0xC2, 0x23, 5});
  // The refusal counts even though no challenge came before it.
  Peer(PppProtocol::Chap, 4, 0x12, {});
  EXPECT_EQ(link->outcome(), PppOutcome::ChapFailed);
}

// Starts with LCP open and no authentication, so the newest packet is IPCP's first request. It is
// kept because the tests need its identifier and options for their answers.
class Ipcp : public Link {
 protected:
  void SetUp() override {
    OpenLcp();
    first_request = TakeLast();
  }
  // Uses up the sent packets, so it can be called once for each answer from the peer.
  Bytes NextOptions() { return Copy(ByteSpan(TakeLast()).subspan(6)); }
  Bytes first_request;
};

TEST_F(Ipcp, NegotiatesTheAddressAndTheDnsServer) {
  EXPECT_EQ(Hex(ByteSpan(first_request).subspan(2)).substr(0, 2), "01");
  EXPECT_EQ(Hex(ByteSpan(first_request).subspan(4)),
            "00160306000000008106000000008306000000"
            "00");
  // The peer's own address is its end of the link, not ours.
  Peer(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x61, {3, 6, 10, 0, 0, 1});
  EXPECT_EQ(Hex(TakeLast()),
            "80210261000a"
            "0306"
            "0a000001");
  EXPECT_EQ(link->ipcp_options().peer_address(), (Ipv4Address{10, 0, 0, 1}));
  EXPECT_EQ(link->ipcp_options().own_address(), (Ipv4Address{0, 0, 0, 0}));
  EXPECT_EQ(link->ipcp_state(), PppState::AckSent);

  // Rejecting the second DNS server takes it out of the next request, while the other two options
  // stay.
  Peer(PppProtocol::Ipcp, PppCode::ConfigureReject, first_request[3], {0x83, 6, 0, 0, 0, 0});
  EXPECT_EQ(Hex(NextOptions()),
            "030600000000"
            "810600000000");
  Peer(PppProtocol::Ipcp, PppCode::ConfigureNak, LastId(),
       {3, 6, 10, 0, 0, 5, 0x81, 6, 10, 0, 0, 1});
  EXPECT_EQ(Hex(sent.back()).substr(0, 6), "802101");
  const uint8_t id = LastId();
  // The values that the peer suggested are now the ones asked for.
  EXPECT_EQ(Hex(NextOptions()),
            "03060a000005"
            "81060a000001");
  Peer(PppProtocol::Ipcp, PppCode::ConfigureAck, id, {3, 6, 10, 0, 0, 5, 0x81, 6, 10, 0, 0, 1});
  EXPECT_EQ(link->ipcp_state(), PppState::Opened);
  // The peer's own request was acknowledged earlier, so this Ack is the last thing missing and the
  // link is up.
  EXPECT_EQ(link->outcome(), PppOutcome::Up);
  EXPECT_EQ(link->ipcp_options().own_address(), (Ipv4Address{10, 0, 0, 5}));
  EXPECT_EQ(link->ipcp_options().primary_dns(), (Ipv4Address{10, 0, 0, 1}));
}

TEST_F(Ipcp, RejectsWhatItCannotTake) {
  Peer(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x62,
       {2, 6, 0, 0x2D, 0x0F, 1, 3, 6, 10, 0, 0, 1});
  // The reject names the compression option, 0x02, alone. The address beside it was fine and is
  // left out.
  EXPECT_EQ(Hex(TakeLast()),
            "80210462000a"
            "0206002d0f01");
  Peer(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x63, {0x81, 6, 0, 0, 0, 0});
  // DNS servers are what the link asks for, not what it can give, so the same option is rejected
  // when the peer requests it.
  EXPECT_EQ(Hex(TakeLast()),
            "80210463000a"
            "810600000000");
  // A Nak that suggests an option the link never asked for is refused, and nothing is resent.
  Peer(PppProtocol::Ipcp, PppCode::ConfigureNak, first_request[3], {2, 4, 0, 0x2D});
  EXPECT_EQ(Hex(TakeLast()), "802104" + Hex(Bytes{first_request[3]}) +
                                 "0008"
                                 "0204002d");
}

TEST_F(Ipcp, WithoutAnAddressBothLayersStop) {
  Peer(PppProtocol::Ipcp, PppCode::ConfigureReject, first_request[3], {3, 6, 0, 0, 0, 0});
  // The link is of no use without an address, so losing that option stops IPCP and LCP with it.
  EXPECT_EQ(link->ipcp_state(), PppState::Stopped);
  EXPECT_EQ(link->lcp_state(), PppState::Stopped);
  EXPECT_EQ(link->outcome(), PppOutcome::IpcpFailed);
}

TEST_F(Ipcp, AnOpenLinkRenegotiatesAndOneGoingDownStops) {
  Peer(PppProtocol::Ipcp, PppCode::ConfigureAck, first_request[3],
       Copy(ByteSpan(first_request).subspan(6)));
  Peer(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x70, {3, 6, 10, 0, 0, 1});
  ASSERT_EQ(link->ipcp_state(), PppState::Opened);
  sent.clear();
  // A Nak with a stranger's option: the option is refused, and the link asks again.
  Peer(PppProtocol::Ipcp, PppCode::ConfigureNak, first_request[3], {2, 4, 0, 0x2D});
  // Both packets are needed, in this order: the reject of the foreign option and then a fresh
  // request, since the Nak reopened the negotiation.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Hex(sent[0]).substr(0, 3 * 2), "802104");
  EXPECT_EQ(Hex(sent[1]).substr(0, 3 * 2), "802101");
  EXPECT_EQ(link->ipcp_state(), PppState::ReqSent);

  // Opened again, then the peer ends IPCP: while it stops, an Echo-Reply is not answered, and
  // a Reject that leaves the address alone stops both layers.
  const uint8_t id = LastId();
  // The link is back in ReqSent, so opening it takes both halves again: an Ack of its request and
  // a request from the peer.
  Peer(PppProtocol::Ipcp, PppCode::ConfigureAck, id, NextOptions());
  Peer(PppProtocol::Ipcp, PppCode::ConfigureRequest, 0x71, {3, 6, 10, 0, 0, 1});
  ASSERT_EQ(link->ipcp_state(), PppState::Opened);
  Peer(PppProtocol::Ipcp, PppCode::TerminateRequest, 0x72, {});
  ASSERT_EQ(link->ipcp_state(), PppState::Stopping);
  sent.clear();
  Peer(PppProtocol::Ipcp, PppCode::EchoReply, 0x73, {0, 0, 0, 0});
  EXPECT_TRUE(sent.empty());
  Peer(PppProtocol::Ipcp, PppCode::ConfigureReject, 0x74, {3, 6, 0, 0, 0, 0});
  // Rejecting the address does not end the stopping; the next Reject, for the second DNS server,
  // does.
  EXPECT_EQ(link->ipcp_state(), PppState::Stopping);
  Peer(PppProtocol::Ipcp, PppCode::ConfigureReject, 0x75, {0x83, 6, 0, 0, 0, 0});
  EXPECT_EQ(link->ipcp_state(), PppState::Stopped);
  EXPECT_EQ(link->lcp_state(), PppState::Stopped);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Ipcp, LinkCodesAreNotIpcps) {
  Peer(PppProtocol::Ipcp, PppCode::EchoRequest, 0x64, {0, 0, 0, 0});
  // Echo belongs to LCP. Under IPCP it is an unknown code, returned whole in a Code-Reject of 4 +
  // 8 = 12 bytes.
  EXPECT_EQ(Hex(TakeLast()),
            "80210764000c"
            "09640008"
            "00000000");
}

TEST_F(Link, SurvivesRandomPackets) {
  // A fixed seed makes each run feed the same packets, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245 + 12345;
    // The low bits of such a generator repeat after a short cycle, so higher ones are taken.
    return static_cast<uint8_t>(seed >> 16);
  };
  const uint16_t protocols[] = {0xC021, 0x8021, 0xC023, 0xC223, 0x0057};
  // The three option sets lead to IPCP, PAP and CHAP, so the noise meets the link in each of these
  // phases.
  for (Bytes options : {Bytes{}, Bytes{3, 4, 0xC0, 0x23}, Bytes{3, 5, 0xC2, 0x23, 5}}) {
    OpenLcp(options);
    for (int round = 0; round < 5000; ++round) {
      const uint16_t protocol = protocols[next() % 5];
      Bytes packet = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol),
                      static_cast<uint8_t>(next() % 12), next()};
      const size_t size = next() % 40;
      // About half of the packets state their true length and get past the first check; the others
      // state a random one from 0 to 255.
      const uint16_t length = next() % 2 ? static_cast<uint16_t>(size + 4) : next();
      packet.push_back(static_cast<uint8_t>(length >> 8));
      packet.push_back(static_cast<uint8_t>(length));
      // About two thirds of the bytes are below 8, where they often pass for option types and
      // lengths and so reach deeper into the parsing.
      for (size_t i = 0; i < size; ++i) packet.push_back(next() % 3 ? next() % 8 : next());
      link->Receive(packet);
      // Ticks come in between, so timeouts and resends mix with the noise.
      if (round % 64 == 0) link->Tick();
    }
    // Rejects carry received bytes back, so their size depends on the input and still has to fit
    // into one PPPoE frame.
    for (const Bytes& reply : sent) EXPECT_LE(reply.size(), kPppoeMaxPayload);
    sent.clear();
  }
}

}  // namespace
}  // namespace utilities::net
