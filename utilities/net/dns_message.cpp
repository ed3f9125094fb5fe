#include "utilities/net/dns_message.h"

#include "base/byte_reader.h"

namespace utilities::net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr uint8_t kPointerBits = 0xC0;

// Steps over a name in an answer: labels up to a zero, or up to a compression pointer.
EFI_STATUS SkipName(ByteReader& in) {
  for (;;) {
    const uint8_t length = TRY(in.U8());
    if (length == 0) return EFI_SUCCESS;
    if ((length & kPointerBits) == kPointerBits) return in.Skip(1);
    if ((length & kPointerBits) != 0) return EFI_PROTOCOL_ERROR;
    TRY(in.Skip(length));
  }
}

}  // namespace

Result<Bytes> BuildDnsQuery(std::string_view host, uint16_t id) {
  Bytes query = {static_cast<uint8_t>(id >> 8),
                 static_cast<uint8_t>(id),
                 kRecursionDesired >> 8,
                 kRecursionDesired & 0xFF,
                 0,
                 1,
                 0,
                 0,
                 0,
                 0,
                 0,
                 0};
  if (host.empty()) return Error(EFI_INVALID_PARAMETER);
  size_t start = 0;
  for (;;) {
    const size_t dot = host.find('.', start);
    const std::string_view label =
        host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > kDnsLabelLimit) return Error(EFI_INVALID_PARAMETER);
    query.push_back(static_cast<uint8_t>(label.size()));
    query.insert(query.end(), label.begin(), label.end());
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  query.push_back(0);
  for (const uint16_t value : {kTypeA, kClassIn}) {
    query.push_back(static_cast<uint8_t>(value >> 8));
    query.push_back(static_cast<uint8_t>(value));
  }
  if (query.size() > kDnsQueryLimit) return Error(EFI_INVALID_PARAMETER);
  return query;
}

Result<EFI_IPv4_ADDRESS> ReadDnsAnswer(ByteSpan query, ByteSpan reply, std::u16string_view* why) {
  constexpr size_t kQuestionTail = 5;  // The name's zero, its type and class.
  std::u16string_view unused;
  std::u16string_view& reason = why != nullptr ? *why : unused;
  reason = u"no IP answer!\n";
  if (query.size() < kHeaderSize + kQuestionTail) return Error(EFI_INVALID_PARAMETER);
  const size_t name_length = query.size() - kHeaderSize - kQuestionTail;
  ByteReader in(reply);
  const ByteSpan header = TRY(in.Bytes(kHeaderSize));
  if (header[0] != query[0] || header[1] != query[1]) {
    reason = u"Transaction ID wrong!\n";
    return Error(EFI_PROTOCOL_ERROR);
  }
  if ((header[2] & 0x81) == 0 || (header[3] & 0x80) == 0) {
    reason = u"Query error: not standard query!\n";
    return Error(EFI_PROTOCOL_ERROR);
  }
  if (header[4] != query[4] || header[5] != query[5]) {
    reason = u"question count wrong!\n";
    return Error(EFI_PROTOCOL_ERROR);
  }
  reason = u"question query wrong!\n";
  const ByteSpan name = TRY(in.Bytes(name_length));
  if (!SameBytes(name, query.subspan(kHeaderSize, name_length))) return Error(EFI_PROTOCOL_ERROR);
  if (TRY(in.U8()) != 0) return Error(EFI_PROTOCOL_ERROR);
  reason = u"Not Type A,Class IN!\n";
  const uint16_t type = TRY(in.BeU16());
  const uint16_t type_class = TRY(in.BeU16());
  if ((type & 0xFF) != kTypeA && (type_class & 0xFF) != kClassIn) return Error(EFI_PROTOCOL_ERROR);
  reason = u"no IP answer!\n";

  for (uint8_t remaining = header[7]; remaining > 0; --remaining) {
    if (IsError(SkipName(in))) break;
    const auto answer_type = in.BeU16();
    const auto answer_class = in.BeU16();
    const bool have_length = answer_type && answer_class && !IsError(in.Skip(4));
    const auto data_length = have_length ? in.BeU16() : Result<uint16_t>(Error(EFI_NOT_FOUND));
    if (!data_length) break;
    const auto data = in.Bytes(*data_length);
    if (!data) break;
    if ((*answer_type & 0xFF) == kTypeA && (*answer_class & 0xFF) == kClassIn &&
        data->size() >= 4) {
      EFI_IPv4_ADDRESS address;
      for (size_t i = 0; i < 4; ++i) address.Addr[i] = (*data)[data->size() - 4 + i];
      return address;
    }
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace utilities::net
