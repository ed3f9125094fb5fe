#pragma once

#include <optional>

#include "engine/model/engine_variable.h"
#include "uefi/types.h"

namespace engine {

// Whose store a driver means when it calls BrowserCallback without naming one.
struct HiiContext {
  EFI_HII_HANDLE handle;
  EngineVariable variable;
};

// The innermost context; nothing while no driver is being called.
std::optional<HiiContext> CurrentHiiContext();

// Pushes a context for the length of a call into a driver.
class ScopedHiiContext {
 public:
  ScopedHiiContext(EFI_HII_HANDLE handle, EngineVariable variable);
  ~ScopedHiiContext();
  ScopedHiiContext(const ScopedHiiContext&) = delete;
  ScopedHiiContext& operator=(const ScopedHiiContext&) = delete;

 private:
  std::optional<HiiContext> outer_;
};

}  // namespace engine
