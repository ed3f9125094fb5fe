// Shows the 2D kit's sampler, and logs how long the kit's main operations take.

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
  TimeBestOf("stretch", [&] { Canvas(layer).DrawBitmapRect(sampler, sampler.Bounds(), layer.Bounds()); });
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

void Draw() {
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
