// Runs the codecs, shows the 2D kit's sampler, and logs how long the kit's main operations take.

#include "platform/codecs/deflate.h"
#include "platform/codecs/lzma.h"
#include "platform/runtime/image_entry.h"
#include "tests/qemu/drivers/graphics_kit/sampler.h"
#include "tests/support/measuring.h"

namespace {

using namespace platform;
using tests::TimeBestOf;

void Show(Bitmap& picture) {
  auto* output = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(picture.Row(0)),
              EfiBltBufferToVideo, 0, 0, 0, 0, picture.Width(), picture.Height(), 0);
}

EFI_STATUS TimeOperations(const Bitmap& sampler) {
  Bitmap screen = TRY(Bitmap::Create(1024, 768));
  Bitmap layer = TRY(Bitmap::Create(1024, 768));
  const auto font = TRY(Typeface::Load(gui::BuiltInFontData()));
  Canvas canvas(screen);

  TimeBestOf("blt", [&] { Show(screen); });
  TimeBestOf("fill", [&] { canvas.DrawPaint({.colour = 0xFF203040}); });
  TimeBestOf("stretch",
             [&] { Canvas(layer).DrawBitmapRect(sampler, sampler.Bounds(), layer.Bounds()); });
  TimeBestOf("stretch-filtered", [&] {
    Canvas(layer).DrawBitmapRect(sampler, sampler.Bounds(), layer.Bounds(),
                                 {.filter_bitmap = true});
  });
  layer.SetOpaque(true);
  TimeBestOf("copy", [&] { canvas.DrawBitmap(layer, {}); });
  TimeBestOf("fade", [&] { canvas.DrawBitmap(layer, {}, {.colour = 0x80000000}); });
  TimeBestOf("translucent-fill", [&] { canvas.DrawPaint({.colour = 0x20FFFFFF}); });
  TimeBestOf("blur", [&] { BoxBlur(screen, 10); });
  layer.SetOpaque(false);
  layer.Erase(0x33FFFFFF);
  TimeBestOf("blend", [&] { canvas.DrawBitmap(layer, {}); });
  TimeBestOf("glowing-box", [&] {
    canvas.DrawRoundRect({10, 10, 310, 40}, 5, {.anti_alias = true, .blur = {8, BlurStyle::Outer}});
  });
  TimeBestOf("thousand-glyphs", [&] {
    for (int line = 0; line < 40; ++line) {
      canvas.DrawText(u"Quick brown foxes jump up", {0, 18 * line},
                      {.colour = kWhite, .typeface = font.get(), .text_size = 16});
    }
  });
  return EFI_SUCCESS;
}

// Both hold "ab" 40,000 times, which takes several slices.
void Unpack() {
  constexpr uint8_t kDeflated[] = {
      0xED, 0xC2, 0x81, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x30, 0xD6, 0xF2, 0x87, 0x08, 0x20,
      0x85, 0xEF, 0x4F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x67};
  constexpr uint8_t kLzma[] = {
      0x5D, 0x00, 0x00, 0x80, 0x00, 0x80, 0x38, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30,
      0x98, 0xAB, 0xFC, 0x1D, 0xFF, 0xF7, 0xFF, 0xD4, 0x81, 0x0A, 0x9F, 0x74, 0x73, 0x84, 0xFA,
      0x30, 0x11, 0xA6, 0x69, 0xA7, 0x8F, 0x91, 0x0B, 0xE4, 0x45, 0xA4, 0x43, 0xBD, 0xDF, 0x6A,
      0xB0, 0x16, 0x70, 0x1E, 0x56, 0x2D, 0x0B, 0xEA, 0xB8, 0x27, 0x1D, 0x9B, 0x25, 0x02, 0x3F,
      0xA8, 0xFF, 0x5A, 0x72, 0xA9, 0x95, 0xA2, 0xC2, 0xC5, 0xAA, 0x34, 0x19, 0x06, 0x76, 0x8C,
      0x76, 0x69, 0x65, 0xA1, 0x2E, 0xC8, 0x86, 0x18, 0x65, 0x60, 0xB2, 0xFF, 0x4D, 0x8F, 0xF2,
      0x04, 0xDD, 0x21, 0xED, 0x5C, 0x36, 0xFF, 0xFE, 0xC1, 0xA8, 0x00};
  Bytes inflated(80'000);
  Bytes decoded(80'000);
  if (Inflate(kDeflated, inflated) && !IsError(DecodeLzma(kLzma, decoded))) {
    tests::Say(u"unpacked %x %x", Crc32(inflated), Crc32(decoded));
  }
}

void Draw() {
  Unpack();
  const ScopedTpl only_painter(TPL_CALLBACK);
  tests::DisplayAt1024x768();
  auto sampler = tests::DrawSampler();
  if (!sampler || IsError(TimeOperations(*sampler))) return tests::Say(u"graphics failed");
  Show(*sampler);
  tests::Say(u"graphics shown");
  for (;;) Boot().Stall(1000);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Draw>(); }
