#include "engine/storage/hii_context.h"

#include "base/resident.h"

namespace engine {
namespace {

// Only the top is kept here; each scope holds the entry below its own.
struct HiiContextStack {
  std::optional<HiiContext> top;
};

}  // namespace

std::optional<HiiContext> CurrentHiiContext() { return Resident<HiiContextStack>().top; }

ScopedHiiContext::ScopedHiiContext(EFI_HII_HANDLE handle, EngineVariable variable)
    : outer_(CurrentHiiContext()) {
  Resident<HiiContextStack>().top = HiiContext{handle, variable};
}

ScopedHiiContext::~ScopedHiiContext() { Resident<HiiContextStack>().top = outer_; }

}  // namespace engine
