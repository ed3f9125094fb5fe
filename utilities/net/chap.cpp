#include "utilities/net/chap.h"

namespace utilities::net {

Md5Digest ChapDigest(uint8_t identifier, std::string_view password, ByteSpan challenge) {
  Bytes input;
  input.reserve(1 + password.size() + challenge.size());
  input.push_back(identifier);
  input.insert(input.end(), password.begin(), password.end());
  input.insert(input.end(), challenge.begin(), challenge.end());
  const Md5Digest digest = Md5(input);
  Wipe(input);
  return digest;
}

Result<Bytes> BuildChapResponse(const PppPacket& challenge, std::string_view name,
                                std::string_view password) {
  if (challenge.data.empty()) return Error(EFI_PROTOCOL_ERROR);
  const size_t value_size = challenge.data[0];
  if (value_size == 0 || 1 + value_size > challenge.data.size()) return Error(EFI_PROTOCOL_ERROR);
  const Md5Digest digest =
      ChapDigest(challenge.identifier, password, challenge.data.subspan(1, value_size));
  Bytes data;
  data.push_back(static_cast<uint8_t>(digest.size()));
  data.insert(data.end(), digest.begin(), digest.end());
  data.insert(data.end(), name.begin(), name.end());
  return BuildPppPacket(PppProtocol::Chap, Raw(ChapCode::Response), challenge.identifier, data);
}

}  // namespace utilities::net
