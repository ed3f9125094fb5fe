#pragma once

// The one look of setup. Pages name colours and text by their role, never by value.

#include "gui/core/property.h"
#include "platform/graphics/colour.h"
#include "protocols/font_files.h"

namespace frontend::theme {

using gui::PropertyId;
using gui::PropertyRecord;
using platform::Colour;

// Surfaces, from the deepest up.
inline constexpr Colour kField = 0xFF0B1117;
inline constexpr Colour kBackdrop = 0xFF0E151C;
inline constexpr Colour kPanel = 0xFF16212B;
inline constexpr Colour kRaised = 0xFF1F2E3B;
inline constexpr Colour kHairline = 0xFF2C3F4F;
// Dims the page behind a dialog.
inline constexpr Colour kScrim = 0xB0060A0E;

inline constexpr Colour kAccent = 0xFF22C3B6;
inline constexpr Colour kDeepAccent = 0xFF0C7C8C;
inline constexpr Colour kFocusFill = 0xFF11505A;
inline constexpr Colour kHighlight = 0xFFFFC24B;
inline constexpr Colour kDanger = 0xFFFF6B6B;
inline constexpr Colour kGood = 0xFF5FD38D;

inline constexpr Colour kText = 0xFFF2F6F8;
inline constexpr Colour kSecondaryText = 0xFFA9BAC6;
inline constexpr Colour kDisabledText = 0xFF5F7280;
inline constexpr Colour kTextOnAccent = 0xFF06201F;

// The type scale, in pixels at 1024 x 768.
inline constexpr int kTitleSize = 24;
inline constexpr int kHeadingSize = 18;
inline constexpr int kBodySize = 15;
inline constexpr int kSmallSize = 13;

// Spacing.
inline constexpr int kGap = 8;
inline constexpr int kPadding = 16;
inline constexpr int kMargin = 24;

// Styles, for Layout::Style.
inline constexpr PropertyRecord kTitleText[] = {{PropertyId::Font, kBoldFontFile},
                                                {PropertyId::TextSize, kTitleSize},
                                                {PropertyId::TextColour, kText},
                                                {PropertyId::TextColourDisabled, kDisabledText}};
inline constexpr PropertyRecord kHeadingText[] = {{PropertyId::Font, kBoldFontFile},
                                                  {PropertyId::TextSize, kHeadingSize},
                                                  {PropertyId::TextColour, kText},
                                                  {PropertyId::TextColourDisabled, kDisabledText}};
inline constexpr PropertyRecord kBodyText[] = {{PropertyId::TextSize, kBodySize},
                                               {PropertyId::TextColour, kText},
                                               {PropertyId::TextColourDisabled, kDisabledText}};
inline constexpr PropertyRecord kHelpText[] = {{PropertyId::TextSize, kSmallSize},
                                               {PropertyId::TextColour, kSecondaryText},
                                               {PropertyId::TextColourDisabled, kDisabledText}};

}  // namespace frontend::theme
