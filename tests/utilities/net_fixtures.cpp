#include "tests/utilities/net_fixtures.h"

#include "platform/codecs/deflate.h"

namespace net_fixtures {
namespace {

void Put16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(Bytes& bytes, uint32_t value) {
  Put16(bytes, static_cast<uint16_t>(value));
  Put16(bytes, static_cast<uint16_t>(value >> 16));
}
void PutBe16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}

Bytes StoredDeflate(const Bytes& content) {
  Bytes packed;
  size_t at = 0;
  do {
    const size_t size = std::min<size_t>(content.size() - at, 0xFFFF);
    packed.push_back(at + size == content.size() ? 1 : 0);
    Put16(packed, static_cast<uint16_t>(size));
    Put16(packed, static_cast<uint16_t>(~size));
    packed.insert(packed.end(), content.begin() + at, content.begin() + at + size);
    at += size;
  } while (at < content.size());
  return packed;
}

}  // namespace

DnsReply::DnsReply(const Bytes& query) : bytes_(query) {
  bytes_[2] = 0x81;
  bytes_[3] = 0x80;
}

void DnsReply::Answer(uint16_t type, const Bytes& data) {
  bytes_.push_back(0xC0);
  bytes_.push_back(12);
  PutBe16(bytes_, type);
  PutBe16(bytes_, 1);
  for (int i = 0; i < 4; ++i) bytes_.push_back(0);
  PutBe16(bytes_, static_cast<uint16_t>(data.size()));
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  ++bytes_[7];
}

Bytes ZipArchive(std::string_view name, const Bytes& content) {
  const Bytes packed = StoredDeflate(content);
  Bytes archive;
  Put32(archive, 0x04034B50);
  Put16(archive, 20);
  Put16(archive, 0);
  Put16(archive, 8);
  Put32(archive, 0);
  Put32(archive, platform::Crc32(content));
  Put32(archive, static_cast<uint32_t>(packed.size()));
  Put32(archive, static_cast<uint32_t>(content.size()));
  Put16(archive, static_cast<uint16_t>(name.size()));
  Put16(archive, 0);
  archive.insert(archive.end(), name.begin(), name.end());
  archive.insert(archive.end(), packed.begin(), packed.end());
  return archive;
}

std::string IndexText(const std::vector<IndexLine>& lines) {
  std::string text = "[index]\r\n";
  for (const IndexLine& line : lines) {
    text += "<version> " + std::to_string(line.version) + "\r\n<release-date> 01/02/2024\r\n";
    text += "<path>" + line.path + "\r\n";
  }
  return text;
}

std::string HttpResponseText(std::string_view body, std::string_view status) {
  return "HTTP/1.1 " + std::string(status) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body);
}

}  // namespace net_fixtures
