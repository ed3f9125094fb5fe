#include "boot/links.h"

#include "base/resident.h"

namespace boot {

BootLinks& Links() { return Resident<BootLinks>(); }

}  // namespace boot
