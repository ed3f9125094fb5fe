#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace boot {

struct NumberedVariable {
  enum class Kind { Boot, Driver, Key };

  Kind kind;
  uint16_t number;
  std::u16string name;
};

// The global Boot####, Driver#### and Key#### variables, in any case and in the store's order.
// Fails on a platform without unicode collation.
Result<std::vector<NumberedVariable>> ListNumberedVariables();

}  // namespace boot
