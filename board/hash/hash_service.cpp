#include "board/hash/hash_service.h"

#include <algorithm>

#include "base/resident.h"
#include "board/board.h"
#include "board/hash/sha256.h"
#include "protocols/platform_hash.h"

namespace board {
namespace {

EFI_STATUS EFIAPI Hash(PLATFORM_HASH_PROTOCOL* /*self*/, const Guid* algorithm, size_t count,
                       const uint8_t* const* pieces, const size_t* sizes, uint8_t* digest) {
  if (*algorithm != PLATFORM_HASH_PROTOCOL::kSha256) return EFI_UNSUPPORTED;
  Sha256 hash;
  for (size_t i = 0; i < count; ++i) hash.Add({pieces[i], sizes[i]});
  const Sha256::Digest result = hash.Finish();
  std::copy(result.begin(), result.end(), digest);
  return EFI_SUCCESS;
}

struct HashService {
  PLATFORM_HASH_PROTOCOL protocol{.reserved = {}, .Hash = Hash};
};

}  // namespace

EFI_STATUS StartHashService() { return Publish(&Resident<HashService>().protocol).status(); }

}  // namespace board
