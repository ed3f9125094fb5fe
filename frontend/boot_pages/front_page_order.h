#pragma once

// The order of the front page's buttons, kept in FPLayoutOrder.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/firmware/variables.h"

namespace frontend {

inline constexpr platform::VariableName kFpLayoutOrder{
    u"FPLayoutOrder", Guid{"4DB88A62-6721-47A0-9082-280B00323594"}};

// The numbers are those that are stored.
enum class FrontPageButton : uint16_t { Setup = 5, Exit, Shell, BootOrder, BootNow };

// Names every button once, whatever is stored. An order that is not written ends with this run.
const std::vector<FrontPageButton>& FrontPageOrder();
void SetFrontPageOrder(std::span<const uint16_t> numbers);

EFI_STATUS WriteFrontPageOrder();

}  // namespace frontend
