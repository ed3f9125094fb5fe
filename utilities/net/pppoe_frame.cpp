#include "utilities/net/pppoe_frame.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace utilities::net {

Result<PppoeFrame> ParsePppoeFrame(ByteSpan frame) {
  ByteReader in(frame);
  PppoeFrame parsed{};
  const ByteSpan destination = TRY(in.Bytes(6));
  const ByteSpan source = TRY(in.Bytes(6));
  std::copy(destination.begin(), destination.end(), parsed.destination.begin());
  std::copy(source.begin(), source.end(), parsed.source.begin());
  parsed.ethertype = TRY(in.BeU16());
  if (TRY(in.U8()) != kPppoeVersionAndType) return Error(EFI_PROTOCOL_ERROR);
  parsed.code = TRY(in.U8());
  parsed.session_id = TRY(in.BeU16());
  const uint16_t length = TRY(in.BeU16());
  auto payload = in.Bytes(length);
  if (!payload) return Error(EFI_PROTOCOL_ERROR);
  parsed.payload = *payload;
  return parsed;
}

Result<std::vector<PppoeTag>> ParsePppoeTags(ByteSpan payload) {
  std::vector<PppoeTag> tags;
  ByteReader in(payload);
  while (!in.AtEnd()) {
    const uint16_t type = TRY(in.BeU16());
    const uint16_t length = TRY(in.BeU16());
    if (type == Raw(PppoeTagType::EndOfList) && length == 0) break;
    tags.push_back({type, TRY(in.Bytes(length))});
  }
  return tags;
}

Bytes BuildPppoeFrame(const MacAddress& destination, const MacAddress& source, uint16_t ethertype,
                      PppoeCode code, uint16_t session_id, ByteSpan payload) {
  ByteWriter out;
  out.Append(destination).Append(source).BeU16(ethertype);
  out.U8(kPppoeVersionAndType).U8(Raw(code)).BeU16(session_id);
  out.BeU16(static_cast<uint16_t>(payload.size())).Append(payload);
  return out.Take();
}

EFI_STATUS PppoeTagWriter::Append(PppoeTagType type, ByteSpan value) {
  if (bytes_.size() + 4 + value.size() > kPppoeMaxTagPayload) return EFI_ABORTED;
  ByteWriter out;
  out.BeU16(Raw(type)).BeU16(static_cast<uint16_t>(value.size())).Append(value);
  bytes_.insert(bytes_.end(), out.bytes().begin(), out.bytes().end());
  return EFI_SUCCESS;
}

}  // namespace utilities::net
