#pragma once

#include <cstdint>
#include <span>

#include "base/guid.h"

// A variable that a form set keeps its answers in. The form compiler lists them as `kVariables`.
struct FormVariable {
  const char16_t* name;
  Guid guid;
  uint32_t attributes;
  std::span<const uint8_t> standard_defaults;
  std::span<const uint8_t> manufacturing_defaults;
};
