#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"

// PPPoE frames: an Ethernet header, then version and type, code, session id and payload length,
// then tags (discovery) or one PPP packet (session). All numbers are big-endian.
namespace utilities::net {

using MacAddress = std::array<uint8_t, 6>;
inline constexpr MacAddress kBroadcastMac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr uint16_t kPppoeDiscoveryType = 0x8863;
inline constexpr uint16_t kPppoeSessionType = 0x8864;
inline constexpr uint8_t kPppoeVersionAndType = 0x11;
inline constexpr size_t kEthernetHeaderSize = 14;
inline constexpr size_t kPppoeFrameHeaderSize = kEthernetHeaderSize + 6;
// What an Ethernet payload of 1500 bytes leaves after the PPPoE header.
inline constexpr size_t kPppoeMaxPayload = 1494;
// Discovery tags stay within this, as the access concentrators expect.
inline constexpr size_t kPppoeMaxTagPayload = 1484;

enum class PppoeCode : uint8_t {
  Session = 0x00,
  Pado = 0x07,
  Padi = 0x09,
  Padr = 0x19,
  Pads = 0x65,
  Padt = 0xA7,
};

enum class PppoeTagType : uint16_t {
  EndOfList = 0x0000,
  ServiceName = 0x0101,
  AcName = 0x0102,
  HostUniq = 0x0103,
  AcCookie = 0x0104,
  ServiceNameError = 0x0201,
  AcSystemError = 0x0202,
  GenericError = 0x0203,
};

struct PppoeFrame {
  MacAddress destination;
  MacAddress source;
  uint16_t ethertype;
  uint8_t code;
  uint16_t session_id;
  ByteSpan payload;  // As long as the header says; the Ethernet padding after it is left out.
};

// A whole Ethernet frame. Fails with EFI_PROTOCOL_ERROR when the version and type are not 0x11,
// or the payload length passes the frame's end.
Result<PppoeFrame> ParsePppoeFrame(ByteSpan frame);

struct PppoeTag {
  uint16_t type;
  ByteSpan value;
};

// The tags of a discovery payload, up to an End-Of-List tag. Fails when a tag's header or value
// passes the end.
Result<std::vector<PppoeTag>> ParsePppoeTags(ByteSpan payload);

Bytes BuildPppoeFrame(const MacAddress& destination, const MacAddress& source, uint16_t ethertype,
                      PppoeCode code, uint16_t session_id, ByteSpan payload);

// Discovery tags, bounded as a concentrator expects them.
class PppoeTagWriter {
 public:
  // EFI_ABORTED when the payload would pass its limit; the tag is then left out.
  EFI_STATUS Append(PppoeTagType type, ByteSpan value);
  ByteSpan bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace utilities::net
