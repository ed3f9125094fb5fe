// Shows the 2D kit's sampler, and logs how long the kit's main operations take.

#include <algorithm>

#include "platform/hardware/hardware.h"
#include "platform/runtime/image_entry.h"
#include "tests/qemu/drivers/graphics_kit/sampler.h"
#include "tests/support/post_task.h"
#include "uefi/graphics_output.h"

namespace {

using namespace platform;

// The times are for a full screen of this size.
constexpr Point kScreen{1024, 768};

void SetMode() {
  auto* output = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    output->SetMode(output, mode);
    const auto& info = *output->Mode->Info;
    if (info.HorizontalResolution == kScreen.x && info.VerticalResolution == kScreen.y) return;
  }
}

void Show(Bitmap& picture) {
  auto* output = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  output->Blt(output, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(picture.Row(0)),
              EfiBltBufferToVideo, 0, 0, 0, 0, picture.Width(), picture.Height(), 0);
}

// The best of several runs, which leaves out cache filling and a busy host.
template <typename Work>
void Time(const char* name, Work work) {
  uint64_t best = UINT64_MAX;
  for (int run = 0; run < 7; ++run) {
    const uint64_t start = ReadTimeStampCounter();
    work();
    best = std::min(best, ReadTimeStampCounter() - start);
  }
  tests::Say(u"ticks %a %ld", name, best);
}

EFI_STATUS TimeOperations(const Bitmap& sampler) {
  Bitmap screen = TRY(Bitmap::Create(kScreen.x, kScreen.y));
  Bitmap layer = TRY(Bitmap::Create(kScreen.x, kScreen.y));
  const auto font = TRY(Typeface::Load(gui::BuiltInFontData()));
  Canvas canvas(screen);

  Time("millisecond", [] { Boot().Stall(1000); });
  Time("blt", [&] { Show(screen); });
  Time("fill", [&] { canvas.DrawPaint({.colour = 0xFF203040}); });
  Time("stretch", [&] { Canvas(layer).DrawBitmapRect(sampler, sampler.Bounds(), layer.Bounds()); });
  Time("stretch-filtered", [&] {
    Canvas(layer).DrawBitmapRect(sampler, sampler.Bounds(), layer.Bounds(),
                                 {.filter_bitmap = true});
  });
  layer.SetOpaque(true);
  Time("copy", [&] { canvas.DrawBitmap(layer, {}); });
  Time("fade", [&] { canvas.DrawBitmap(layer, {}, {.colour = 0x80000000}); });
  Time("translucent-fill", [&] { canvas.DrawPaint({.colour = 0x20FFFFFF}); });
  Time("blur", [&] { BoxBlur(screen, 10); });
  layer.SetOpaque(false);
  layer.Erase(0x33FFFFFF);
  Time("blend", [&] { canvas.DrawBitmap(layer, {}); });
  Time("glowing-box", [&] {
    canvas.DrawRoundRect({10, 10, 310, 40}, 5, {.anti_alias = true, .blur = {8, BlurStyle::Outer}});
  });
  Time("thousand-glyphs", [&] {
    for (int line = 0; line < 40; ++line) {
      canvas.DrawText(u"Quick brown foxes jump up", {0, 18 * line},
                      {.colour = kWhite, .typeface = font.get(), .text_size = 16});
    }
  });
  return EFI_SUCCESS;
}

void Draw() {
  const ScopedTpl only_painter(TPL_CALLBACK);
  SetMode();
  auto sampler = tests::DrawSampler();
  if (!sampler || IsError(TimeOperations(*sampler))) return tests::Say(u"graphics failed");
  Show(*sampler);
  tests::Say(u"graphics shown");
  for (;;) Boot().Stall(1000);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Draw>(); }
