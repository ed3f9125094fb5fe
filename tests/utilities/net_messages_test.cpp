#include <gtest/gtest.h>

#include <string>

#include "platform/codecs/deflate.h"
#include "tests/host_firmware/firmware.h"
#include "tests/utilities/net_fixtures.h"
#include "utilities/net/clock_random.h"
#include "utilities/net/dns_message.h"
#include "utilities/net/http_message.h"
#include "utilities/net/ipv4_text.h"
#include "utilities/net/update_index.h"
#include "utilities/net/zip_member.h"

namespace {

using namespace utilities::net;
using net_fixtures::DnsReply;
using net_fixtures::ZipArchive;

ByteSpan Text(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(DnsMessage, EncodesTheNameAsLabelsAndRefusesWhatDoesNotFit) {
  const Bytes query = *BuildDnsQuery("a.b.com", 0x1234);
  const Bytes expected = {0x12, 0x34, 0x01, 0x00, 0,   1,   0,   0, 0, 0, 0, 0, 1,
                          'a',  1,    'b',  3,    'c', 'o', 'm', 0, 0, 1, 0, 1};
  EXPECT_EQ(query, expected);
  for (const std::string& bad :
       {std::string(), std::string("a..b"), std::string("a.b."), std::string(32, 'x') + ".com",
        std::string(60, 'x') + "." + std::string(30, 'y') + "." + std::string(30, 'z')}) {
    EXPECT_EQ(BuildDnsQuery(bad, 1).status(), EFI_INVALID_PARAMETER) << bad;
  }
  EXPECT_TRUE(BuildDnsQuery(std::string(31, 'x') + ".com", 1));
}

TEST(DnsMessage, TakesTheFirstARecordAfterOtherAnswers) {
  const Bytes query = *BuildDnsQuery("update.example", 0xBEEF);
  DnsReply reply(query);
  reply.Answer(5, Bytes(0x90, 7));  // A CNAME with a data length above 0x7F.
  reply.Answer(1, {10, 0, 0, 7});
  reply.Answer(1, {10, 0, 0, 8});
  const auto address = ReadDnsAnswer(query, reply.bytes());
  ASSERT_TRUE(address);
  EXPECT_EQ(*address, (EFI_IPv4_ADDRESS{{10, 0, 0, 7}}));
}

TEST(DnsMessage, RefusesRepliesThatDoNotAnswerTheQuery) {
  const Bytes query = *BuildDnsQuery("update.example", 0xBEEF);
  std::u16string_view why;
  const auto answered = [&](auto&& change) {
    DnsReply reply(query);
    reply.Answer(1, {10, 0, 0, 7});
    Bytes bytes = reply.bytes();
    change(bytes);
    return ReadDnsAnswer(query, bytes, &why).status();
  };
  EXPECT_EQ(answered([](Bytes& b) { b[3] &= 0x7F; }), EFI_PROTOCOL_ERROR);  // No recursion.
  EXPECT_EQ(why, u"Query error: not standard query!\n");
  EXPECT_EQ(answered([](Bytes& b) { b[0] ^= 1; }), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(why, u"Transaction ID wrong!\n");
  EXPECT_EQ(answered([](Bytes& b) { b[1] ^= 1; }), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(answered([](Bytes& b) { b[5] = 2; }), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(why, u"question count wrong!\n");
  EXPECT_EQ(answered([](Bytes& b) { b[14] = 'X'; }), EFI_PROTOCOL_ERROR);  // Other question.
  EXPECT_EQ(why, u"question query wrong!\n");
  // Neither the type nor the class of the question is A or IN.
  EXPECT_EQ(answered([](Bytes& b) { b[29] = b[31] = 5; }), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(why, u"Not Type A,Class IN!\n");
  EXPECT_EQ(answered([](Bytes& b) { b[7] = 0; }), EFI_NOT_FOUND);
  EXPECT_EQ(answered([](Bytes& b) { b.resize(b.size() - 1); }), EFI_NOT_FOUND);
  EXPECT_EQ(answered([](Bytes& b) { b.resize(20); }), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(answered([](Bytes& b) { b[b.size() - 5] = 0xFF; }), EFI_NOT_FOUND);  // Past the end.
  EXPECT_EQ(answered([](Bytes&) {}), EFI_SUCCESS);
}

TEST(DnsMessage, ClockNumberMixesTheFieldsOfTheTime) {
  const EFI_TIME time{2024, 3, 15, 12, 34, 56, 0, 0x01020304, 0, 0, 0};
  EXPECT_EQ(ClockRandom32(time),
            ((0xF3u << 24 | 15 << 16 | 34 << 8 | 56) ^ (2024u << 7)) ^ 0x01020304u);
}

class HttpMessage : public testing::Test {
 protected:
  host::Firmware firmware;
};

TEST_F(HttpMessage, RequestAsksForThePlainBodyAndRefusesInjectedLines) {
  EXPECT_EQ(*BuildGetRequest("host.invalid", "/firmware/idx/release/M.idx"),
            "GET /firmware/idx/release/M.idx HTTP/1.1\r\nAccept: */*\r\n"
            "Accept-Encoding: identity\r\nHost: host.invalid\r\nConnection: Keep-Alive\r\n\r\n");
  EXPECT_TRUE(BuildGetRequest("h", "/" + std::string(126, 'p')));
  for (const auto& [host, path] : std::initializer_list<std::pair<std::string, std::string>>{
           {"h", "/" + std::string(127, 'p')},
           {"h", "/a\r\nX-Evil: 1"},
           {"h", "/a b"},
           {"h\r\n", "/a"},
           {"", "/a"},
           {"h", ""}}) {
    EXPECT_EQ(BuildGetRequest(host, path).status(), EFI_INVALID_PARAMETER) << path;
  }
}

Result<PoolBuffer> Receive(const std::vector<std::string>& segments, size_t limit = 1 << 20) {
  HttpResponse response(limit);
  for (const std::string& segment : segments) {
    if (TRY(response.Take(Text(segment)))) return response.TakeBody();
  }
  return Error(EFI_CONNECTION_FIN);
}

std::string BodyOf(const Result<PoolBuffer>& body) {
  return body ? std::string(body->begin(), body->end()) : "<error>";
}

TEST_F(HttpMessage, ReadsHeadersAndBodiesThatComeInPieces) {
  EXPECT_EQ(BodyOf(Receive({"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"})), "hello");
  EXPECT_EQ(BodyOf(Receive({"HTTP/1.1 200 OK\r\ncontent-length:3\r\n\r", "\nab", "cdef"})), "abc");
  EXPECT_EQ(BodyOf(Receive({"HTTP/1.1 2", "00 OK\r\nServer: x\r\nCONTENT-LENGTH: 4  \r\n", "\r\n",
                            "wx", "yz"})),
            "wxyz");
  HttpResponse response(100);
  EXPECT_FALSE(*response.Take(Text("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nab")));
  EXPECT_EQ(response.expected(), 6u);
  EXPECT_EQ(response.received(), 2u);
}

TEST_F(HttpMessage, RefusesResponsesThatCannotBeTaken) {
  const auto status = [](std::vector<std::string> segments) {
    return Receive(std::move(segments), 1000).status();
  };
  EXPECT_EQ(status({"HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nnope!"}), EFI_NOT_FOUND);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\n\r\nbody"}), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"}), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"}),
            EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n"}), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(status({"garbage\r\n\r\n"}), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\n" + std::string(9000, 'x')}), EFI_PROTOCOL_ERROR);
  EXPECT_EQ(status({"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort"}), EFI_CONNECTION_FIN);
}

TEST(UpdateIndex, ReadsAnEntryAndPicksTheHighestVersion) {
  const UpdateIndex one =
      AnalyzeIdx("<version>\t4012\r\n<release-date> 07/06/2018\r\n<path>/files/board/X.zip\r\n");
  ASSERT_EQ(one.entries.size(), 1u);
  const UpdateIndexEntry& entry = one.entries[0];
  EXPECT_EQ(entry.version, 4012u);
  EXPECT_EQ(entry.day, 7);
  EXPECT_EQ(entry.month, 6);
  EXPECT_EQ(entry.year, 18);
  EXPECT_TRUE(entry.rom_path == u"/files/board");
  EXPECT_TRUE(entry.name == u"X.zip");
  EXPECT_EQ(DownloadPathOf(entry), "/files/board/X.zip");

  const UpdateIndex three = AnalyzeIdx(net_fixtures::IndexText({{4011, "\\pub\\A.zip"},
                                                                {4012, "\\pub\\B.zip"},
                                                                {4010, "/pub/C.zip"},
                                                                {4012, "/pub/D.zip"}}));
  EXPECT_EQ(three.entries.size(), 4u);
  EXPECT_EQ(three.newest.version, 4012u);
  EXPECT_TRUE(three.newest.name == u"B.zip");
  EXPECT_TRUE(three.newest.rom_path == u"\\pub");
  EXPECT_EQ(DownloadPathOf(three.newest), "/pub/B.zip");
}

TEST(UpdateIndex, OffersOnlyWholeEntries) {
  EXPECT_EQ(AnalyzeIdx("nothing here").newest.version, kNoListedVersion);
  // The newest entry lacks its path: nothing is offered.
  const UpdateIndex cut = AnalyzeIdx("<version> 9999\r\n<release-date> 1/2/2020\r\n");
  EXPECT_TRUE(cut.entries.empty());
  EXPECT_EQ(cut.newest.version, kNoListedVersion);
  EXPECT_TRUE(cut.newest.name.empty());
  // No separator, or a path longer than the update can fetch, is no candidate either.
  const UpdateIndex odd =
      AnalyzeIdx(net_fixtures::IndexText({{5000, "noslash.zip"},
                                          {6000, "/" + std::string(300, 'p') + "/X.zip"},
                                          {4000, "/ok/Y.zip"}}));
  EXPECT_EQ(odd.entries.size(), 1u);
  EXPECT_EQ(odd.newest.version, 4000u);
  // LF-only lines keep the whole name.
  EXPECT_TRUE(AnalyzeIdx("<version> 4000\n<release-date> 1/1/2001\n<path>/a/N.zip\n").newest.name ==
              u"N.zip");
  // Versions below the empty index's mark still compete.
  EXPECT_EQ(
      AnalyzeIdx(net_fixtures::IndexText({{103, "/f/A.zip"}, {105, "/f/B.zip"}})).newest.version,
      105u);
  std::vector<net_fixtures::IndexLine> many;
  for (uint64_t v = 1000; v < 1025; ++v) many.push_back({v, "/d/F.zip"});
  const UpdateIndex twenty = AnalyzeIdx(net_fixtures::IndexText(many));
  EXPECT_EQ(twenty.entries.size(), kUpdateIndexMaxEntries);
  EXPECT_EQ(twenty.newest.version, 1019u);
}

// An index answers only when nothing in it that cannot be offered may be newer than its newest
// entry that can.
TEST(UpdateIndex, IsReadableOnlyWhenItsNewestEntryCanBeFetched) {
  const std::string kLongPath = "/" + std::string(300, 'p') + "/X.zip";
  const std::string kManyDigits =
      "<version> 123456789012345678901\r\n<release-date> 1/1/2030\r\n<path>/f/X.zip\r\n";
  const struct {
    std::string text;
    bool readable;
  } kCases[] = {
      {net_fixtures::IndexText({{4011, "/f/A.zip"}, {4012, "/f/B.zip"}}), true},
      {net_fixtures::IndexText({{104, "/f/Same.zip"}}), true},
      {"", false},
      {"<html><body>Moved</body></html>", false},
      {"<version> 9999\r\n<release-date> 1/2/2020\r\n", false},
      // The newest entry cannot be fetched, or its version cannot be read.
      {net_fixtures::IndexText({{4011, "/f/A.zip"}, {4013, kLongPath}}), false},
      {net_fixtures::IndexText({{4011, "/f/A.zip"}, {4013, "noslash.zip"}}), false},
      {kManyDigits + net_fixtures::IndexText({{4011, "/f/A.zip"}}), false},
      {net_fixtures::IndexText({{4011, "/f/A.zip"}}) + "<version> 4015\r\n", false},
      // One that is older than an entry that can be fetched does not matter.
      {net_fixtures::IndexText({{4012, "/f/A.zip"}, {4011, kLongPath}, {4010, "x"}}), true},
      {net_fixtures::IndexText({{4012, "/f/A.zip"}}) + "<version> 4001\r\n", true},
  };
  for (const auto& [text, readable] : kCases) {
    EXPECT_EQ(AnalyzeIdx(text).readable, readable) << text.substr(0, 80);
  }
}

class Zip : public testing::Test {
 protected:
  host::Firmware firmware;
};

TEST_F(Zip, UnpacksTheFirstMemberUnderItsPlainName) {
  const Bytes image(70000, 0x5A);
  const Bytes archive = ZipArchive("..\\X.EFI", image);
  auto member = UnzipFirstMember(archive, 1 << 20);
  ASSERT_TRUE(member);
  EXPECT_TRUE(member->name == u"X.EFI");
  EXPECT_TRUE(SameBytes(member->data.bytes(), image));
  for (const auto& [stored, plain] : std::initializer_list<std::pair<std::string, std::u16string>>{
           {"A.CAP", u"A.CAP"},
           {"dir/sub/B.CAP", u"B.CAP"},
           {"", kDefaultDownloadName},
           {"dir/", kDefaultDownloadName},
           {"..", kDefaultDownloadName},
           {"C:X", kDefaultDownloadName},
           {std::string(128, 'n'), kDefaultDownloadName}}) {
    EXPECT_TRUE(PlainFileName(stored) == plain) << stored;
  }
}

TEST_F(Zip, RefusesDamagedOrOversizedArchives) {
  const Bytes image(5000, 0x11);
  const Bytes good = ZipArchive("A.CAP", image);
  const auto status = [&](auto&& change, size_t limit = 1 << 20) {
    Bytes archive = good;
    change(archive);
    return UnzipFirstMember(archive, limit).status();
  };
  const auto put32 = [](Bytes& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  EXPECT_EQ(status([](Bytes&) {}), EFI_SUCCESS);
  EXPECT_EQ(status([](Bytes& b) { b[b.size() - 1] ^= 0xFF; }), EFI_CRC_ERROR);
  EXPECT_EQ(status([&](Bytes& b) { put32(b, 14, 0); }), EFI_CRC_ERROR);
  EXPECT_EQ(status([&](Bytes& b) { put32(b, 18, 0xFFFFFFF0); }), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(status([&](Bytes& b) { put32(b, 22, 0xFFFFFFF0); }), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(status([&](Bytes& b) { put32(b, 22, 4000); }), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(status([&](Bytes& b) { put32(b, 22, 6000); }), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(status([](Bytes& b) {
              b[26] = 0xFF;
              b[27] = 0xFF;
            }),
            EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(status([](Bytes& b) { b[8] = 0; }), EFI_UNSUPPORTED);  // Stored, not deflated.
  EXPECT_EQ(status([](Bytes& b) { b.resize(20); }), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(status([](Bytes& b) { b.resize(b.size() / 2); }), EFI_VOLUME_CORRUPTED);
  EXPECT_EQ(status([](Bytes&) {}, 4999), EFI_OUT_OF_RESOURCES);
}

TEST(Ipv4Text, ReadsDottedDecimalOnly) {
  struct Case {
    std::u16string text;
    std::optional<EFI_IPv4_ADDRESS> address;
  };
  const Case cases[] = {
      {u"192.168.1.10", EFI_IPv4_ADDRESS{{192, 168, 1, 10}}},
      {u"  10.0.0.1\n", EFI_IPv4_ADDRESS{{10, 0, 0, 1}}},
      {u"255.255.255.255", EFI_IPv4_ADDRESS{{255, 255, 255, 255}}},
      {u"256.1.1.1", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"1.2.3.4x", std::nullopt},
      {u"1..2.3", std::nullopt},
      {u"", std::nullopt},
      {u"   ", std::nullopt},
      {u"99999999999.1.1.1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIpv4(c.text), c.address);
}

}  // namespace
