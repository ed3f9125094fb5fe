#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

// Messages that the update's peers send, made by hand so that tests can bend them.
namespace net_fixtures {

// A reply that answers a query, with answers added in order.
class DnsReply {
 public:
  explicit DnsReply(const Bytes& query);
  // An answer with a compressed name that points at the question.
  void Answer(uint16_t type, const Bytes& data);
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// One member, packed as stored deflate blocks, so that every byte stays where a test can see it.
Bytes ZipArchive(std::string_view name, const Bytes& content);

struct IndexLine {
  uint64_t version;
  std::string path;
};
std::string IndexText(const std::vector<IndexLine>& lines);

std::string HttpResponseText(std::string_view body, std::string_view status = "200 OK");

}  // namespace net_fixtures
