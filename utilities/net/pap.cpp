#include "utilities/net/pap.h"

#include "utilities/net/ppp_packet.h"

namespace utilities::net {

Bytes BuildPapRequest(uint8_t identifier, std::string_view name, std::string_view password) {
  Bytes data;
  data.push_back(static_cast<uint8_t>(name.size()));
  data.insert(data.end(), name.begin(), name.end());
  data.push_back(static_cast<uint8_t>(password.size()));
  data.insert(data.end(), password.begin(), password.end());
  Bytes packet =
      BuildPppPacket(PppProtocol::Pap, Raw(PapCode::AuthenticateRequest), identifier, data);
  Wipe(data);
  return packet;
}

}  // namespace utilities::net
