#pragma once

#include <array>

#include "gui/files/built_in_font.h"
#include "platform/codecs/png.h"
#include "platform/graphics/blur.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/typeface.h"

// One picture with everything that the 2D kit can draw. The host and real firmware both draw it.
namespace tests {

// A quartered disc, 16 pixels across, with a translucent palette.
inline constexpr uint8_t kDiscPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x02, 0x03, 0x00, 0x00, 0x00, 0x62, 0x9D, 0x17,
    0xF2, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x4C, 0x54, 0x45, 0x00, 0x00, 0x00, 0xF2, 0xB7, 0x00, 0x1C,
    0xEC, 0xFE, 0xFF, 0x00, 0x37, 0xA8, 0x76, 0x1B, 0x7C, 0x00, 0x00, 0x00, 0x04, 0x74, 0x52, 0x4E,
    0x53, 0x00, 0xFF, 0xA0, 0xFF, 0x8E, 0x0E, 0x01, 0x13, 0x00, 0x00, 0x00, 0x46, 0x49, 0x44, 0x41,
    0x54, 0x78, 0xDA, 0x63, 0x60, 0x10, 0x5D, 0xC1, 0xC0, 0xC0, 0x18, 0xBA, 0xAA, 0x81, 0x81, 0x35,
    0x74, 0xD5, 0x02, 0x06, 0xD1, 0xD0, 0x55, 0x2B, 0x20, 0x44, 0x68, 0xFC, 0xAF, 0x55, 0x0C, 0xA1,
    0xF5, 0xFF, 0xA0, 0xC4, 0xAA, 0xFD, 0x7F, 0x43, 0xA1, 0xC4, 0xFA, 0xAF, 0xA1, 0x0C, 0x5A, 0xAB,
    0x42, 0x43, 0x20, 0x04, 0xD7, 0xAA, 0xD0, 0x00, 0x06, 0xA6, 0x55, 0xA1, 0x0E, 0x0C, 0x0C, 0x5A,
    0x21, 0x0C, 0x00, 0x98, 0x7D, 0x1C, 0xD5, 0x09, 0xD4, 0xC5, 0xED, 0x00, 0x00, 0x00, 0x00, 0x49,
    0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

inline void DrawSamplerShapes(platform::Canvas& canvas) {
  using namespace platform;
  const RectF card{40, 40, 340, 200};
  canvas.DrawRoundRect(card, 14, {.anti_alias = true, .blur = {16, BlurStyle::Outer}});
  canvas.DrawRoundRect(card, 14, {.colour = 0x33FFFFFF, .anti_alias = true});
  canvas.DrawRoundRect(card.Inset(0.5), 14,
                       {.colour = 0xFF1CECFE, .style = PaintStyle::Stroke, .anti_alias = true});
  const std::array<PointF, 4> curve{{{40, 440}, {140, 400}, {240, 300}, {340, 280}}};
  canvas.DrawPolyline(curve, {.colour = 0xFFF2B700, .stroke_width = 3, .anti_alias = true});
  canvas.DrawLine({40, 450}, {340, 450}, {.colour = kWhite});
}

inline void DrawSamplerPictures(platform::Canvas& canvas, const platform::Bitmap& disc) {
  using namespace platform;
  static constexpr ColourMatrix kGrey{0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0,
                                      0.3, 0.6, 0.1, 0, 0, 0,   0,   0,   1, 0};
  canvas.DrawBitmap(disc, {380, 40});
  canvas.DrawBitmap(disc, {380, 70}, {.colour_matrix = &kGrey});
  canvas.DrawBitmapRect(disc, disc.Bounds(), Rect::At(420, 40, 80, 80));
  const auto saved = canvas.Save();
  canvas.Rotate(30, {560, 80});
  canvas.DrawBitmapRect(disc, disc.Bounds(), Rect::At(520, 40, 80, 80), {.filter_bitmap = true});
}

inline void DrawSamplerTexts(platform::Canvas& canvas, platform::Typeface& font) {
  using namespace platform;
  canvas.DrawText(u"Kesto Setup", {60, 90}, {.colour = kWhite, .typeface = &font, .text_size = 32});
  canvas.DrawText(u"Настройка, réglage, 45 °C", {60, 130},
                  {.colour = kWhite, .typeface = &font, .text_size = 15});
  canvas.DrawText(
      u"Glowing", {60, 175},
      {.colour = 0xFF1CECFE, .blur = {5, BlurStyle::Solid}, .typeface = &font, .text_size = 24});
  const auto saved = canvas.Save();
  canvas.Rotate(-20, {400, 230});
  canvas.DrawText(u"Turned text", {400, 230},
                  {.colour = kWhite, .typeface = &font, .text_size = 24});
}

inline Result<platform::Bitmap> DrawSampler() {
  using namespace platform;
  Bitmap picture = TRY(Bitmap::Create(640, 480));
  Canvas canvas(picture);
  canvas.DrawPaint({.gradient = RadialGradient{{320, 120}, 420, 0xFF3A5A8C, 0xFF101820}});
  DrawSamplerShapes(canvas);
  DrawSamplerPictures(canvas, TRY(DecodePng(kDiscPng)));
  DrawSamplerTexts(canvas, *TRY(Typeface::Load(gui::BuiltInFontData())));

  Bitmap blurred = TRY(Bitmap::Create(220, 160));
  Canvas(blurred).DrawBitmap(picture, {-390, 0});
  BoxBlur(blurred, 10);
  canvas.DrawBitmap(blurred, {380, 280});
  return picture;
}

}  // namespace tests
