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
// The edge of something that can be used, at rest and under the pointer.
inline constexpr Colour kControlEdge = 0xFF3A5165;
inline constexpr Colour kHoverEdge = 0xFF7F95A6;
inline constexpr Colour kHoverFill = 0xFF2A3D4D;
inline constexpr Colour kScrollBar = 0xFF5F7280;
// Paints nothing. (0 would keep the colour in force.)
inline constexpr Colour kClear = 0x00FFFFFF;

inline constexpr Colour kAccent = 0xFF22C3B6;
inline constexpr Colour kBrightAccent = 0xFF52DDD1;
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

// Sizes that recur.
inline constexpr int kControlRadius = 6;
inline constexpr int kCardRadius = 8;
inline constexpr int kIconSize = 20;
inline constexpr int kLargeIconSize = 28;
inline constexpr int kButtonWidth = 132;
inline constexpr int kButtonHeight = 38;
inline constexpr int kFieldWidth = 240;
inline constexpr int kFieldHeight = 32;
inline constexpr int kRowHeight = 40;
// A full-screen page has its content between these two bars.
inline constexpr int kTopBarHeight = 56;
inline constexpr int kBottomBarHeight = 44;
inline constexpr int kBottomBarTop = 768 - kBottomBarHeight;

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

// A rounded panel, and a sunken one inside it.
inline constexpr PropertyRecord kCard[] = {
    {PropertyId::BoxFill, true},      {PropertyId::BoxOutline, true},
    {PropertyId::BoxInset, 1},        {PropertyId::CornerRadius, kCardRadius},
    {PropertyId::FillColour, kPanel}, {PropertyId::OutlineColour, kHairline}};
inline constexpr PropertyRecord kWell[] = {
    {PropertyId::BoxFill, true},      {PropertyId::BoxOutline, true},
    {PropertyId::BoxInset, 1},        {PropertyId::CornerRadius, kControlRadius},
    {PropertyId::FillColour, kField}, {PropertyId::OutlineColour, kHairline}};

// The shape of every control; the styles below give it its colours.
inline constexpr PropertyRecord kControlBox[] = {{PropertyId::BoxFill, true},
                                                 {PropertyId::BoxOutline, true},
                                                 {PropertyId::BoxGlow, false},
                                                 {PropertyId::BoxInset, 1},
                                                 {PropertyId::CornerRadius, kControlRadius}};

// A text that stays as it is under the focus and the pointer.
inline constexpr PropertyRecord kControlText[] = {
    {PropertyId::TextSize, kBodySize},           {PropertyId::TextColour, kText},
    {PropertyId::TextColourFocused, kText},      {PropertyId::TextColourHover, kText},
    {PropertyId::TextColourHoverFocused, kText}, {PropertyId::TextColourDisabled, kDisabledText}};

// Stands out from its panel, and turns solid with the focus.
inline constexpr PropertyRecord kPushButtonColours[] = {
    {PropertyId::TextColourFocused, kTextOnAccent},
    {PropertyId::TextColourHoverFocused, kTextOnAccent},
    {PropertyId::FillColour, kRaised},
    {PropertyId::FillColourFocused, kAccent},
    {PropertyId::FillColourHover, kHoverFill},
    {PropertyId::FillColourHoverFocused, kBrightAccent},
    {PropertyId::FillColourDisabled, kPanel},
    {PropertyId::OutlineColour, kControlEdge},
    {PropertyId::OutlineColourFocused, kAccent},
    {PropertyId::OutlineColourHover, kHoverEdge},
    {PropertyId::OutlineColourHoverFocused, kBrightAccent},
    {PropertyId::OutlineColourDisabled, kHairline}};

// Shows no box until it has the pointer or the focus.
inline constexpr PropertyRecord kQuietColours[] = {{PropertyId::FillColour, kClear},
                                                   {PropertyId::FillColourFocused, kFocusFill},
                                                   {PropertyId::FillColourHover, kRaised},
                                                   {PropertyId::FillColourHoverFocused, kFocusFill},
                                                   {PropertyId::FillColourDisabled, kClear},
                                                   {PropertyId::OutlineColour, kClear},
                                                   {PropertyId::OutlineColourFocused, kAccent},
                                                   {PropertyId::OutlineColourHover, kClear},
                                                   {PropertyId::OutlineColourHoverFocused, kAccent},
                                                   {PropertyId::OutlineColourDisabled, kClear}};

// Holds a value.
inline constexpr PropertyRecord kFieldColours[] = {{PropertyId::FillColour, kField},
                                                   {PropertyId::FillColourFocused, kField},
                                                   {PropertyId::FillColourHover, kField},
                                                   {PropertyId::FillColourHoverFocused, kField},
                                                   {PropertyId::FillColourDisabled, kPanel},
                                                   {PropertyId::OutlineColour, kControlEdge},
                                                   {PropertyId::OutlineColourFocused, kAccent},
                                                   {PropertyId::OutlineColourHover, kHoverEdge},
                                                   {PropertyId::OutlineColourHoverFocused, kAccent},
                                                   {PropertyId::OutlineColourDisabled, kHairline}};

// The entries of an option list or a drop-down.
inline constexpr PropertyRecord kListEntryColours[] = {
    {PropertyId::ItemTextColour, kText},
    {PropertyId::ItemTextColourFocused, kTextOnAccent},
    {PropertyId::ItemTextColourHover, kText},
    {PropertyId::ItemTextColourHoverFocused, kTextOnAccent},
    {PropertyId::ItemBackgroundFocused, kAccent},
    {PropertyId::ItemBackgroundHover, kHoverFill},
    {PropertyId::ItemBackgroundHoverFocused, kBrightAccent}};

}  // namespace frontend::theme
