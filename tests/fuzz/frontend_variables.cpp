// The front end's own variables, as a previous firmware or another program may have left them:
// the first byte picks the variable, the rest is its value.

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/boot_pages/front_page_order.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/review/event_log.h"
#include "frontend/session/resume_requests.h"
#include "platform/firmware/variables.h"
#include "tests/host_firmware/firmware.h"

namespace {

constexpr std::array<platform::VariableName, 3> kVariables{{
    {u"BiosEventLog", frontend::kFrontEndVariableGuid},
    {u"FPLayoutOrder", frontend::kFrontEndVariableGuid},
    frontend::kMarklistVariable,
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::Firmware firmware;
  const size_t which = data[0] % kVariables.size();
  firmware.variables().Set(kVariables[which], platform::kStoredRuntimeVariable,
                           ByteSpan(data + 1, size - 1));
  switch (which) {
    case 0:
      (void)frontend::ReadEventLog();
      break;
    case 1:
      (void)frontend::FrontPageOrder();
      break;
    default:
      frontend::Favourites().Load();
      (void)frontend::Favourites().Save();
      break;
  }
  return 0;
}
