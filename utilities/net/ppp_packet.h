#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"

// The packets that PPP carries inside a PPPoE session: a two-byte protocol number, then for the
// control protocols a code, an identifier, a length and the data. All numbers are big-endian.
namespace utilities::net {

enum class PppProtocol : uint16_t {
  Ipv4 = 0x0021,
  Ipcp = 0x8021,
  Lcp = 0xC021,
  Pap = 0xC023,
  Chap = 0xC223,
};

enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck = 2,
  ConfigureNak = 3,
  ConfigureReject = 4,
  TerminateRequest = 5,
  TerminateAck = 6,
  CodeReject = 7,
  ProtocolReject = 8,
  EchoRequest = 9,
  EchoReply = 10,
  DiscardRequest = 11,
};

inline constexpr size_t kPppHeaderSize = 4;  // Code, identifier and length.

struct PppPacket {
  uint8_t code;
  uint8_t identifier;
  ByteSpan data;   // After the header, up to the packet's own length.
  ByteSpan whole;  // From the code on, up to the packet's own length.
};

// A control packet from the bytes after the protocol number. The length must cover the header
// and lie within the bytes; what follows it (an Ethernet frame's padding) is not part of it.
Result<PppPacket> ParsePppPacket(ByteSpan bytes);

struct PppOption {
  uint8_t type;
  ByteSpan value;
  ByteSpan whole;  // Type and length included.
};

// The options of a Configure packet. Fails with EFI_PROTOCOL_ERROR when an option's length is
// below 2 or passes the end, so that a malformed list is dropped whole.
Result<std::vector<PppOption>> ParsePppOptions(ByteSpan data);

// Protocol number, header and data, ready to go into a session frame.
Bytes BuildPppPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteSpan data);

void AppendPppOption(Bytes& options, uint8_t type, ByteSpan value);

// A big-endian number of four bytes, as options carry addresses and magic numbers.
inline uint32_t BeU32At(ByteSpan bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}
inline uint16_t BeU16At(ByteSpan bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

}  // namespace utilities::net
