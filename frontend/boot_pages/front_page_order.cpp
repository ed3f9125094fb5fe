#include "frontend/boot_pages/front_page_order.h"

#include <algorithm>

#include "boot/options/option_list.h"
#include "frontend/session/setup_session.h"

namespace frontend {
namespace {

// The buttons that the numbers name, followed by the others.
std::vector<FrontPageButton> Completed(std::span<const uint16_t> numbers) {
  using enum FrontPageButton;
  std::vector<FrontPageButton> order{Setup, Exit, Shell, BootOrder, BootNow};
  auto unplaced = order.begin();
  for (const uint16_t number : numbers) {
    const auto button = std::find(unplaced, order.end(), FrontPageButton{number});
    if (button != order.end()) std::rotate(unplaced++, button, button + 1);
  }
  return order;
}

struct ButtonOrder {
  std::vector<FrontPageButton> buttons = Completed(boot::ReadOrder(kFpLayoutOrder));
};

}  // namespace

const std::vector<FrontPageButton>& FrontPageOrder() { return InSession<ButtonOrder>().buttons; }

void SetFrontPageOrder(std::span<const uint16_t> numbers) {
  InSession<ButtonOrder>().buttons = Completed(numbers);
}

EFI_STATUS WriteFrontPageOrder() {
  return platform::WriteVariable(kFpLayoutOrder, platform::kStoredRuntimeVariable,
                                 ElementBytes(FrontPageOrder()));
}

}  // namespace frontend
