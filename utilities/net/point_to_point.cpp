#include "utilities/net/point_to_point.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace utilities::net {
namespace {

constexpr EFI_IPv4_ADDRESS kHostMask{{255, 255, 255, 255}};

uint32_t HostOrder(const EFI_IPv4_ADDRESS& address) {
  return uint32_t{address.Addr[0]} << 24 | uint32_t{address.Addr[1]} << 16 |
         uint32_t{address.Addr[2]} << 8 | address.Addr[3];
}

EFI_IPv4_ADDRESS BigEndianAddress(uint32_t value) {
  return {{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}};
}

// The smallest subnet in which both ends are hosts: neither its network nor its broadcast address.
std::optional<EFI_IPv4_ADDRESS> LinkMask(uint32_t own, uint32_t peer) {
  for (int prefix = std::min(std::countl_zero(own ^ peer), 30); prefix > 0; --prefix) {
    const uint32_t hosts = ~0u >> prefix;
    const auto is_host = [hosts](uint32_t address) {
      return (address & hosts) != 0 && (address & hosts) != hosts;
    };
    if (is_host(own) && is_host(peer)) return BigEndianAddress(~hosts);
  }
  return std::nullopt;
}

}  // namespace

Ipv4Settings PointToPointSettings(EFI_IPv4_ADDRESS own, EFI_IPv4_ADDRESS peer) {
  const uint32_t own_value = HostOrder(own);
  const uint32_t peer_value = HostOrder(peer);
  if (peer_value != 0 && peer_value != own_value) {
    if (const auto mask = LinkMask(own_value, peer_value)) return {own, *mask, peer};
  }
  return {own, kHostMask, {}};
}

}  // namespace utilities::net
