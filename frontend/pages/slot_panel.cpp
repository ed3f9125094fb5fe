/*
 * Draws the graphics slot as a picture with three lines of text: the slot, the card and its link.
 * The picture and the ink are chosen when the panel is built, while the texts are functions that
 * ask GetSlotviewInfo() when they are read.
 */
#include "frontend/pages/slot_panel.h"

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "frontend/system/graphics_slot.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

using engine::GetEngineString;
using platform::WideSPrint;

constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 130;

std::u16string SlotText() {
  // The string of every language must take the lanes first and the slot number second.
  return WideSPrint(GetEngineString(StringId::SlotName), kSlotLanes, kSlotNumber);
}

std::u16string CardText() {
  const auto& card = GetSlotviewInfo().card;
  if (!card) return GetEngineString(StringId::SlotNoCard);
  switch (card->vendor) {
    case SlotDeviceRecord::kAmd:
      return WideSPrint(GetEngineString(StringId::SlotCard), u"AMD");
    case SlotDeviceRecord::kNvidia:
      return WideSPrint(GetEngineString(StringId::SlotCard), u"NVIDIA");
    // A card of any other vendor is still reported, but without a name.
    default:
      return GetEngineString(StringId::SlotOtherCard);
  }
}

std::u16string LinkText() {
  const auto& card = GetSlotviewInfo().card;
  // A width of 0 gives no link line, as does an empty slot.
  if (!card || card->width == 0) return {};
  return WideSPrint(GetEngineString(StringId::SlotLink), card->width);
}

}  // namespace

Layout BuildSlotviewPanel(int width) {
  // Clears the picture and a margin on each side of it.
  constexpr int kTextLeft = kPictureWidth + 2 * theme::kMargin;
  const int text_width = width - kTextLeft - theme::kPadding;
  const bool occupied = GetSlotviewInfo().card.has_value();
  const theme::Colour ink = occupied ? theme::kText : theme::kDisabledText;
  // An empty slot dims the first two lines. The link line needs no such colour, since it is then
  // empty.
  return Well()
      .Size(width, kPictureHeight + 2 * theme::kMargin)
      .Holding({
          Image()
              .At(theme::kMargin, theme::kMargin)
              .Proportional(kPictureWidth, kPictureHeight)
              .Picture(occupied ? ImageId::SlotGraphics : ImageId::SlotEmpty),
          Heading().At(kTextLeft, 42).Width(text_width).TextColour(ink).Text(SlotText),
          Body().At(kTextLeft, 80).Width(text_width).TextColour(ink).Text(CardText),
          Body().At(kTextLeft, 106).Width(text_width).Text(LinkText),
      });
}

}  // namespace frontend
