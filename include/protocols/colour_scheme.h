#pragma once

#include <cstdint>

// The colours of the text screen, as the colour hooks fill them in. A foreground is the low nibble
// of a text attribute and a background the high nibble, so a pair is ORed together.
struct ColourScheme {
  uint8_t control_background = 0;
  uint8_t control_foreground = 0;
  uint8_t current_title_background = 0;
  uint8_t current_title_foreground = 0;
  uint8_t focused_background = 0;
  uint8_t focused_foreground = 0;
  uint8_t value_background = 0;
  uint8_t value_foreground = 0;
  uint8_t edit_background = 0;
  uint8_t focused_prompt_foreground = 0;
  uint8_t prompt_foreground = 0;
  uint8_t editing_background = 0;
  uint8_t editing_foreground = 0;
  uint8_t popup_foreground = 0;
  uint8_t popup_background = 0;
};
static_assert(sizeof(ColourScheme) == 15);
