#include "utilities/net/ppp_packet.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace utilities::net {

Result<PppPacket> ParsePppPacket(ByteSpan bytes) {
  ByteReader in(bytes);
  PppPacket packet{};
  packet.code = TRY(in.U8());
  packet.identifier = TRY(in.U8());
  const uint16_t length = TRY(in.BeU16());
  if (length < kPppHeaderSize || length > bytes.size()) return Error(EFI_PROTOCOL_ERROR);
  packet.whole = bytes.first(length);
  packet.data = packet.whole.subspan(kPppHeaderSize);
  return packet;
}

Result<std::vector<PppOption>> ParsePppOptions(ByteSpan data) {
  std::vector<PppOption> options;
  ByteReader in(data);
  while (!in.AtEnd()) {
    const size_t start = in.position();
    const uint8_t type = TRY(in.U8());
    const uint8_t length = TRY(in.U8());
    if (length < 2) return Error(EFI_PROTOCOL_ERROR);
    const ByteSpan value = TRY(in.Bytes(length - 2));
    options.push_back({type, value, data.subspan(start, length)});
  }
  return options;
}

Bytes BuildPppPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
  ByteWriter out;
  out.BeU16(Raw(protocol)).U8(code).U8(identifier);
  out.BeU16(static_cast<uint16_t>(kPppHeaderSize + data.size())).Append(data);
  return out.Take();
}

void AppendPppOption(Bytes& options, uint8_t type, ByteSpan value) {
  options.push_back(type);
  options.push_back(static_cast<uint8_t>(value.size() + 2));
  options.insert(options.end(), value.begin(), value.end());
}

}  // namespace utilities::net
