#pragma once

#include <vector>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/result.h"

namespace boot {

inline constexpr Guid kX509Certificate{"A5C059A1-94E4-4AA7-87B5-AB155C2BF072"};
inline constexpr Guid kRsa2048Key{"3C5766E8-269C-4E34-AA14-ED776E85B3B6"};

// One list of a key database. The span points into the database.
struct SignatureList {
  Guid type;
  size_t offset;
  size_t size;
  size_t signature_count;
  ByteSpan first_signature;  // Without its owner; empty when it does not fit the list.
};

// The lists of a key database; bytes at the end that are too few for a list are passed over.
// EFI_SECURITY_VIOLATION when there is none, or one is of an unknown type or malformed.
Result<std::vector<SignatureList>> ValidateSignatureLists(ByteSpan database);

}  // namespace boot
