// Images of the NVRAM variable store, in which the platform keeps its defaults.

#include "engine/variables/nvar_store.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr Guid kAnyGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::NvarStore store(ByteSpan(data, size));
  for (std::u16string_view name : {u"Setup", u"StdDefaults", u"A"}) {
    (void)store.GetNvarVariable(name, kAnyGuid);
  }
  return 0;
}
