#include "textui/colours.h"

#include <utility>

#include "base/resident.h"
#include "engine/hooks/hooks.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

struct ColourOverride {
  std::optional<ColourScheme> scheme;
};

std::optional<ColourScheme>& Override() { return Resident<ColourOverride>().scheme; }

}  // namespace

void GetColourScheme(ColourScheme& scheme) {
  scheme = {
      .control_background = EFI_BACKGROUND_LIGHTGRAY,
      .control_foreground = EFI_DARKGRAY,
      .current_title_background = EFI_BACKGROUND_LIGHTGRAY,
      .current_title_foreground = EFI_BLUE,
      .focused_background = EFI_BACKGROUND_LIGHTGRAY,
      .focused_foreground = EFI_WHITE,
      .value_background = EFI_BACKGROUND_LIGHTGRAY,
      .value_foreground = EFI_BLUE,
      .edit_background = EFI_BACKGROUND_LIGHTGRAY,
      .focused_prompt_foreground = EFI_WHITE,
      .prompt_foreground = EFI_BLUE,
      .editing_background = EFI_BACKGROUND_BLUE,
      .editing_foreground = EFI_WHITE,
      .popup_foreground = EFI_WHITE,
      .popup_background = EFI_BACKGROUND_BLUE,
  };
}

ColourScheme CurrentColours() {
  const auto& scheme = Override();
  return scheme ? *scheme : engine::QueryColourScheme(GetColourScheme);
}

ScopedColours::ScopedColours(const ColourScheme& scheme)
    : previous_(std::exchange(Override(), scheme)) {}

ScopedColours::~ScopedColours() { Override() = previous_; }

}  // namespace textui
