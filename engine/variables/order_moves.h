#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/result.h"

// Choosing an entry for one place of an order changes other places too:
// - another enabled entry swaps places with the one that was there;
// - the disabled marker takes the entry out, and the later ones close up;
// - an entry chosen for a disabled place becomes the last enabled one.
// Each function takes the cached order and the byte offset of the place, and returns the new order.
// EFI_INVALID_PARAMETER when the place is not in the order.
namespace engine {

Result<Bytes> ReorderBootOrderValue(ByteSpan order, size_t offset, uint16_t value);
Result<Bytes> ReorderDriverOrderValue(ByteSpan order, size_t offset, uint16_t value);
// Moves within the current legacy group.
Result<Bytes> ReorderLegacyOrderValue(ByteSpan order, size_t offset, uint16_t value);

}  // namespace engine
