/*
 * Gives every caller of Links() the same set of utility links.
 */
#include "frontend/links.h"

#include "base/resident.h"

namespace frontend {

UtilityLinks& Links() { return Resident<UtilityLinks>(); }

}  // namespace frontend
