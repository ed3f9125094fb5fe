/*
 * Draws into small bitmaps and compares the pixels with a second way of getting them: another
 * drawing path, the one-pixel formulas, a slow pixel-by-pixel search, or values worked out by
 * hand. Repeatable noise serves as background and picture, so a test can build the same start
 * twice and compare what was drawn on each. One list of sample drawings is shared by the tests
 * that set fast paths against the rasteriser, pieces against the whole, and an empty bitmap
 * against a crash. The span, opaque run and blur tests call the lower-level functions directly,
 * below or beside Canvas.
 */
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "platform/graphics/blit.h"
#include "platform/graphics/blur.h"

namespace platform {
namespace {

constexpr Colour kRed = 0xFFFF0000;
constexpr Colour kGreen = 0xFF00FF00;
constexpr Colour kBlue = 0xFF0000FF;

// The result of Create is used unchecked, here and in Speckled, so both are only for sizes that it
// accepts.
Bitmap Filled(int width, int height, Colour colour) {
  Bitmap bitmap = *Bitmap::Create(width, height);
  bitmap.Erase(colour);
  return bitmap;
}

// Every pixel differs from its neighbours, in alpha too.
Bitmap Speckled(int width, int height) {
  Bitmap bitmap = *Bitmap::Create(width, height);
  // The seed is the same on each call, so two bitmaps of one size come out identical. The tests
  // rely on this for equal backgrounds and for a fresh copy of the untouched one.
  uint32_t noise = 1;
  for (Pixel& pixel : bitmap.Pixels()) pixel = Premultiplied(noise = noise * 1664525 + 1013904223);
  return bitmap;
}

// Walks both bitmaps by the pixel count of the first, so they must have the same size. The result
// is the worst single channel, not a sum over channels.
int LargestDifference(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) {
    for (const auto channel : {AlphaOf, RedOf, GreenOf, BlueOf}) {
      largest = std::max(largest, std::abs(channel(a.Pixels()[i]) - channel(b.Pixels()[i])));
    }
  }
  return largest;
}

// Gives the bounding box of all pixels that are not 0, so a hole or gap inside it does not show.
// An untouched bitmap gives the default Rect.
Rect DrawnArea(const Bitmap& bitmap) {
  Rect area;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.At(x, y) != 0) area = area.Union(Rect::At(x, y, 1, 1));
    }
  }
  return area;
}

struct Drawing {
  const char* name;
  std::function<void(Canvas&)> draw;
};

// The last three drawings hold the picture by reference, so it must outlive the returned list. The
// box drawings hold copies, since the parameters of `box` are gone by the time a drawing runs.
std::vector<Drawing> SampleDrawings(const Bitmap& picture) {
  constexpr Colour kGlass = 0x9020C0F0;
  const auto box = [](RectF rect, float radius, Paint paint) {
    return [=](Canvas& canvas) { canvas.DrawRoundRect(rect, radius, paint); };
  };
  // The shapes aim at edge cases on an 80 by 60 canvas. "rectangle" passes its left and bottom
  // edges; "narrow" is 8 wide with a radius of 9, so two corners do not fit side by side;
  // "outline" puts a one-wide stroke on half coordinates, so its left side covers 3 to 4, one
  // whole column.
  return {
      {"fill", [](Canvas& c) { c.DrawPaint({.colour = kGlass}); }},
      {"rectangle", box({-5, 7, 50, 90}, 0, {.colour = kGlass})},
      {"rounded", box({4, 5, 75, 55}, 9, {.colour = kGlass, .anti_alias = true})},
      {"narrow", box({4, 5, 12, 55}, 9, {.colour = kGlass, .anti_alias = true})},
      {"outline",
       box({3.5, 4.5, 90.5, 50.5}, 5,
           {.colour = kWhite, .style = PaintStyle::Stroke, .stroke_width = 1, .anti_alias = true})},
      {"glow", box({10, 10, 70, 50}, 4,
                   {.colour = kWhite, .anti_alias = true, .blur = {8, BlurStyle::Outer}})},
      {"copy",
       [&](Canvas& c) {
         c.DrawBitmap(picture, {-3, 40}, {.colour = 0x80000000});
       }},
      {"stretch",
       [&](Canvas& c) {
         c.DrawBitmapRect(picture, picture.Bounds(), {2, 3, 77, 58}, {.filter_bitmap = true});
       }},
      {"turn",
       [&](Canvas& c) {
         c.Rotate(37, {40, 30});
         c.DrawBitmap(picture, {25, 15}, {.filter_bitmap = true});
       }},
  };
}

TEST(Canvas, FastPathsDrawWhatTheRasteriserDraws) {
  const Bitmap picture = Speckled(31, 27);
  for (const auto& [name, draw] : SampleDrawings(picture)) {
    Bitmap fast = Speckled(80, 60);
    Bitmap general = Speckled(80, 60);
    Canvas plain(fast);
    draw(plain);
    Canvas clipped(general);
    // The triangle's long edge is the line x + y = 391, while the far corner of the bitmap has 80
    // + 60 = 140. The clip therefore removes no pixel and serves only to send the drawing another
    // way than on the plain canvas.
    clipped.ClipPolygon(std::array<PointF, 3>{{{-9, -9}, {400, -9}, {-9, 400}}});
    draw(clipped);

    EXPECT_LE(LargestDifference(fast, general), 2) << name;
    // Without this, a drawing that left both canvases untouched would pass the comparison above.
    EXPECT_GT(LargestDifference(fast, Speckled(80, 60)), 30) << name;
  }
}

TEST(Canvas, DrawingPieceByPieceEqualsDrawingAtOnce) {
  const Bitmap picture = Speckled(31, 27);
  for (const auto& [name, draw] : SampleDrawings(picture)) {
    Bitmap whole = Speckled(80, 60);
    Canvas at_once(whole);
    draw(at_once);

    Bitmap pieces = Speckled(80, 60);
    Canvas canvas(pieces);
    // The tiles of 7 by 13 meet without overlapping, and the last ones reach past the bitmap, to
    // 84 and 65. An overlap would blend the translucent drawings twice there and spoil the exact
    // comparison.
    for (int y = 0; y < 60; y += 13) {
      for (int x = 0; x < 80; x += 7) {
        // The saved state is restored at the end of each round. Otherwise the clips of successive
        // tiles would intersect, and nothing would be drawn after the first.
        const auto saved = canvas.Save();
        canvas.ClipRect(Rect::At(x, y, 7, 13));
        draw(canvas);
      }
    }
    EXPECT_EQ(LargestDifference(whole, pieces), 0) << name;
  }
}

TEST(Canvas, BlendsWithPremultipliedAlpha) {
  Bitmap bitmap = Filled(2, 1, kBlue);
  bitmap.Erase({1, 0, 2, 1}, kTransparent);
  Canvas(bitmap).DrawPaint({.colour = 0x80FF0000});
  // The paint premultiplies to 0x80800000. Over opaque blue, 255 - 0x80 = 0x7F of the blue remains
  // and alpha adds up to 0x80 + 0x7F = 0xFF. Over the clear pixel the premultiplied paint stays as
  // it is.
  EXPECT_EQ(bitmap.At(0, 0), 0xFF80007FU);
  EXPECT_EQ(bitmap.At(1, 0), 0x80800000U);
}

// Pictures are mostly runs of opaque and of clear pixels, which the copy takes a block at a time,
// and a row's opaque run, once known, whole.
TEST(Canvas, CopyOfOpaqueAndClearRunsBlendsEachPixel) {
  Bitmap picture = Speckled(37, 9);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      Pixel& pixel = picture.Row(y)[x];
      // Runs are y + 2 pixels long and take turns as opaque, clear and speckled. Row 0 changes
      // every 2 pixels; row 8 starts with the last 6 pixels of a speckled run, then has 10 opaque
      // ones.
      const int run = (x + 3 * y) / (y + 2) % 3;
      if (run == 0) pixel |= 0xFF000000;
      // One pixel in five of a clear run keeps its noise, so that a block may be almost clear but
      // not quite.
      if (run == 1 && (x + y) % 5 != 0) pixel = 0;
    }
  }
  for (const int left : {-2, 0, 1, 2, 3}) {
    for (const int width : {1, 3, 4, 5, 8, 11}) {
      // Half of the rows' runs known, the other half blended a block at a time.
      for (int y = 0; y < picture.Height(); y += 2) picture.OpaqueRun(y);
      const Bitmap under = Speckled(50, 9);
      Bitmap drawn = Speckled(50, 9);
      Canvas canvas(drawn);
      // The clip starts at the picture's column 4 whatever `left` is, so the copy begins inside a
      // row, while the place in the bitmap and the width vary against the block size.
      canvas.ClipRect(Rect::At(left + 4, 0, width, 9));
      canvas.DrawBitmap(picture, {left, 0}, {});
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 50; ++x) {
          const Pixel below = under.At(x, y);
          const bool inside = x >= left + 4 && x < left + 4 + width && x - left < picture.Width();
          const Pixel source = inside ? picture.At(x - left, y) : 0;
          const Pixel expected = AlphaOf(source) == kOpaque ? source : Blended(source, below);
          ASSERT_EQ(drawn.At(x, y), source == 0 ? below : expected)
              << "x " << x << " y " << y << " left " << left << " width " << width;
        }
      }
    }
  }
}

// The span loops work a block of pixels at a time; every pixel must come out as the one-pixel
// formulas give it, whatever its place in the block, on any bits, runs of one colour among them,
// and blocks that repeat the one before over the same or other pixels.
TEST(Canvas, SpanLoopsGiveWhatThePixelFormulasGive) {
  uint32_t noise = 7;
  const auto next = [&] { return noise = noise * 1664525 + 1013904223; };
  const auto random_pixel = [&]() -> Pixel {
    // The top three bits choose: one case in eight each for clear, opaque and a fixed colour, and
    // five in eight for raw bits. Raw channels may exceed their alpha, so the loops must match the
    // formulas on such pixels too.
    switch (next() >> 29) {
      case 0:
        return 0;
      case 1:
        return next() | 0xFF000000;
      case 2:
        return 0x40102038;
      default:
        return next();
    }
  };
  // Starts at 0, so the loops are also called with an empty span, for which data() may be null.
  for (int count = 0; count < 40; ++count) {
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<Pixel> under(count);
      std::vector<Pixel> source(count);
      std::vector<uint8_t> coverage(count);
      // A third of the trials repeat blocks for long runs, now and then broken.
      const uint32_t breaks = trial % 3 == 0 ? 16 : 3;
      for (int i = 0; i < count; ++i) {
        const uint32_t repeat = next() % 6;
        // Copying the pixel four places back repeats a block of four; copying the previous one
        // makes a run of a single colour. With `breaks` at 16 the first branch is taken fifteen
        // times in sixteen, with 3 twice in three.
        under[i] = i >= 4 && next() % breaks != 0 ? under[i - 4]
                   : i > 0 && repeat < 2          ? under[i - 1]
                   : i >= 4 && repeat < 4         ? under[i - 4]
                                                  : random_pixel();
        source[i] = i >= 4 && next() % breaks != 0 ? source[i - 4] : random_pixel();
        coverage[i] = next() % 3 == 0 ? 0 : static_cast<uint8_t>(next());
      }
      // Opaque colours come every fourth trial, full alpha every second and long repeats every
      // third, so each possible combination of the three turns up within twelve trials.
      const Pixel colour = trial % 4 == 0 ? random_pixel() | 0xFF000000 : next();
      const uint8_t alpha = trial % 2 == 0 ? kOpaque : static_cast<uint8_t>(next());

      // Each loop changes its span in place and so needs its own copy of the background.
      std::vector<Pixel> spans[3] = {under, under, under};
      BlendSpan(spans[0].data(), count, colour);
      BlendMaskSpan(spans[1].data(), count, colour, coverage.data());
      BlendPixelSpan(spans[2].data(), count, source.data(), alpha);
      for (int i = 0; i < count; ++i) {
        const Pixel copied = alpha == kOpaque ? source[i] : Scaled(source[i], alpha);
        // Two cases are not left to Blended: a colour of 0 must keep the span as it was, and a
        // source pixel that is opaque after scaling must replace what lies under it.
        const Pixel expected[3] = {colour == 0 ? under[i] : Blended(colour, under[i]),
                                   Blended(Scaled(colour, coverage[i]), under[i]),
                                   AlphaOf(copied) == kOpaque ? copied : Blended(copied, under[i])};
        for (int loop = 0; loop < 3; ++loop) {
          ASSERT_EQ(spans[loop][i], expected[loop])
              << "loop " << loop << " count " << count << " pixel " << i;
        }
      }
    }
  }
}

// The first translucent pixel from a start, found pixel by pixel, wherever it falls in a block of
// sixteen, a block of four or the tail; what lies past the row's end does not count.
TEST(Canvas, NextTranslucentFindsTheFirstPixelThatIsNotOpaque) {
  uint32_t noise = 11;
  const auto next = [&] { return noise = noise * 1664525 + 1013904223; };
  for (int width = 0; width < 70; ++width) {
    // The extra pixel keeps a start at x == width inside the vector, even for a row of width 0.
    std::vector<Pixel> row(width + 1);
    for (Pixel& pixel : row) pixel = next() | 0xFF000000;
    row.back() = 0x80402010;
    // Place -1 leaves the whole row opaque, and the answer is then the width.
    for (int place = -1; place < width; ++place) {
      std::vector<Pixel> spoilt = row;
      // The spoilt pixel is in turn wholly clear, one step short of opaque with full colours, and
      // half clear with no colour, so neither a test for 0 nor one on the colour channels would
      // do.
      if (place >= 0) spoilt[place] = std::array<Pixel, 3>{0, 0xFEFFFFFF, 0x7F000000}[place % 3];
      for (int x = 0; x <= width; ++x) {
        int expected = x;
        while (expected < width && AlphaOf(spoilt[expected]) == kOpaque) ++expected;
        ASSERT_EQ(NextTranslucent(spoilt.data(), x, width), expected)
            << "width " << width << " place " << place << " from " << x;
      }
    }
  }
}

// The widest opaque run of a row, found pixel by pixel.
Bitmap::Run WidestRun(const Bitmap& bitmap, int y) {
  Bitmap::Run widest;
  for (int left = 0; left < bitmap.Width(); ++left) {
    int right = left;
    while (right < bitmap.Width() && AlphaOf(bitmap.At(right, y)) == kOpaque) ++right;
    // A start inside a run gives a shorter one, and the strict comparison keeps the leftmost of
    // equal runs, which the check of `left` in the test below depends on.
    if (right - left > widest.right - widest.left) widest = {left, right};
  }
  return widest;
}

TEST(Bitmap, OpaqueRunsAreForgottenWhenThePixelsChange) {
  const std::vector<uint8_t> bytes(4 * 4, 0xFF);
  // Each entry changes pixels by a different route, and several move the widest run of row 1 from
  // 2..9. White at column 9 joins it to 10..12, giving 2..12; a translucent pixel at column 4
  // (index 20 + 4) splits it, leaving 5..9.
  const std::function<void(Bitmap&)> changes[] = {
      [](Bitmap& b) { b.Row(1)[9] = kWhite; },
      [](Bitmap& b) { b.Pixels()[b.Width() + 4] = 0x80000000; },
      [](Bitmap& b) {
        b.Erase({0, 1, 3, 2}, kRed);
      },
      [&](Bitmap& b) { b.CopyPixelsFrom(bytes); },
      [](Bitmap& b) {
        Canvas(b).DrawRect(Rect{10, 0, 12, 3}, {.colour = kBlue});
      },
      [](Bitmap& b) { Canvas(b).DrawPaint({.colour = 0x40000000}); },
      [](Bitmap& b) { b = Filled(20, 3, kGreen); },
  };
  for (size_t change = 0; change < std::size(changes); ++change) {
    Bitmap bitmap = *Bitmap::Create(20, 3);
    bitmap.Erase({2, 1, 9, 2}, kRed);
    bitmap.Erase({10, 1, 12, 2}, kGreen);
    // Looking up the run makes the bitmap remember it, and KnownOpaqueRun reports just what is
    // remembered. Without this loop there would be nothing to forget.
    for (int y = 0; y < 3; ++y) bitmap.OpaqueRun(y);
    ASSERT_EQ(bitmap.KnownOpaqueRun(1)->left, 2);
    ASSERT_EQ(bitmap.KnownOpaqueRun(1)->right, 9);

    changes[change](bitmap);
    for (int y = 0; y < 3; ++y) {
      // Must be asked before OpaqueRun, which remembers the row again. Rows that the change did
      // not touch have to forget as well.
      EXPECT_FALSE(bitmap.KnownOpaqueRun(y)) << "change " << change << " row " << y;
      const Bitmap::Run found = bitmap.OpaqueRun(y);
      const Bitmap::Run expected = WidestRun(bitmap, y);
      EXPECT_EQ(found.right - found.left, expected.right - expected.left)
          << "change " << change << " row " << y;
      EXPECT_EQ(found.left, expected.left) << "change " << change << " row " << y;
    }
  }
}

TEST(Canvas, HardLinesCoverWholeRowsAndColumns) {
  // Width 0 still draws a line one pixel wide, and the second case runs upwards. Around y = 1,
  // width 2 spans 0 to 2 exactly; width 3 spans -0.5 to 2.5, and rows 0 to 2 are expected.
  const struct {
    PointF from, to;
    float width;
    Rect covered;
  } cases[] = {
      {{0, 9}, {10, 9}, 0, {0, 9, 10, 10}},
      {{9, 10}, {9, 2}, 0, {9, 2, 10, 10}},
      {{0, 1}, {10, 1}, 2, {0, 0, 10, 2}},
      {{0, 1}, {10, 1}, 3, {0, 0, 10, 3}},
  };
  for (const auto& [from, to, width, covered] : cases) {
    Bitmap bitmap = Filled(10, 10, kTransparent);
    Canvas(bitmap).DrawLine(from, to, {.colour = kRed, .stroke_width = width});
    EXPECT_EQ(DrawnArea(bitmap), covered) << width;
  }
}

TEST(Canvas, TurnsClockwiseScalesAndRestores) {
  Bitmap bitmap = Filled(40, 40, kTransparent);
  Canvas canvas(bitmap);
  {
    const auto saved = canvas.Save();
    // A quarter turn about (20, 20) takes (x, y) to (40 - y, x). The red bar becomes columns 18 to
    // 22 over the full height, and the clip, set after the turn and so turned with it, becomes
    // rows 20 to 40.
    canvas.Rotate(90, {20, 20});
    canvas.ClipRect({20, 0, 40, 40});
    canvas.DrawRect(Rect{0, 18, 40, 22}, {.colour = kRed});
  }
  EXPECT_EQ(DrawnArea(bitmap), (Rect{18, 20, 22, 40}));

  bitmap.Erase();
  // Only if turn and clip are gone do the corners (1, 1) and (3, 3) land on (2, 3) and (6, 9).
  canvas.Scale(2, 3);
  canvas.DrawBitmap(Filled(2, 2, kGreen), {1, 1});
  EXPECT_EQ(DrawnArea(bitmap), (Rect{2, 3, 6, 9}));
}

TEST(Canvas, PolygonClipsAPicture) {
  Bitmap bitmap = Filled(20, 20, kTransparent);
  Canvas canvas(bitmap);
  canvas.ClipPolygon(std::array<PointF, 3>{{{0, 20}, {20, 0}, {20, 20}}});
  canvas.DrawBitmapRect(Filled(2, 2, kGreen), {0, 0, 2, 2}, bitmap.Bounds());
  EXPECT_EQ(bitmap.At(5, 5), 0U);
  EXPECT_EQ(bitmap.At(15, 15), kGreen);
  // The clip's slanted edge is x + y = 20, and the centre of this pixel, (10.5, 9.5), lies right
  // on it, so about half of the pixel is covered.
  EXPECT_NEAR(AlphaOf(bitmap.At(10, 9)), 128, 16);
}

TEST(Canvas, GlowFadesOutsideTheBoxOnly) {
  Bitmap bitmap = Filled(60, 60, kTransparent);
  Canvas(bitmap).DrawRect(Rect{10, 10, 50, 50}, {.blur = {8, BlurStyle::Outer}});
  // Column 10 is the first inside the box, where an outer blur leaves nothing. The glow may reach
  // 8 pixels out, hence the limits 2 and 58 below.
  EXPECT_EQ(bitmap.At(10, 30), 0U);
  EXPECT_GT(AlphaOf(bitmap.At(9, 30)), AlphaOf(bitmap.At(6, 30)));
  EXPECT_GT(AlphaOf(bitmap.At(6, 30)), 0);
  EXPECT_TRUE((Rect{2, 2, 58, 58}).Contains(DrawnArea(bitmap)));
}

TEST(Canvas, GradientRunsFromCentreToRadiusAndStays) {
  Bitmap bitmap = Filled(100, 1, kTransparent);
  // The gradient's centre is the middle of pixel 0, so pixel x lies exactly x away from it. Pixel
  // 25 is halfway along the radius of 50, and pixel 99 is past it and keeps the end colour.
  Canvas(bitmap).DrawPaint({.gradient = RadialGradient{{0.5, 0.5}, 50, kRed, kBlue}});
  EXPECT_EQ(bitmap.At(0, 0), kRed);
  EXPECT_NEAR(RedOf(bitmap.At(25, 0)), 128, 2);
  EXPECT_EQ(bitmap.At(99, 0), kBlue);
}

TEST(Canvas, ColourMatrixWorksOnStraightColours) {
  // Four rows of five, for red, green, blue and alpha, the fifth number being added. Green is held
  // at its maximum despite the 999, blue takes the red of 0xFF, and alpha stays 0x80. Only then is
  // the result premultiplied, giving 0x80 in both channels.
  const ColourMatrix red_to_blue_plus_green{0, 0, 0, 0, 0, 0, 0, 0, 0, 999,
                                            1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  Bitmap bitmap = Filled(1, 1, kTransparent);
  Canvas(bitmap).DrawBitmap(Filled(1, 1, 0x80FF0000), {},
                            {.colour_matrix = &red_to_blue_plus_green});
  EXPECT_EQ(bitmap.At(0, 0), 0x80008080U);
}

TEST(Canvas, IgnoresWhatLiesOutsideOrMakesNoSense) {
  Bitmap bitmap = Filled(10, 10, kTransparent);
  const Bitmap picture = Filled(4, 4, kRed);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Canvas canvas(bitmap);
  canvas.DrawBitmap(Bitmap(), {});
  // The picture ends at column 0 and starts at row 10, so it touches the bitmap's corner without
  // overlapping it. The source rectangle in the next call likewise starts where the picture ends.
  canvas.DrawBitmap(picture, {-4, 10});
  canvas.DrawBitmapRect(picture, {4, 4, 9, 9}, bitmap.Bounds());
  canvas.DrawRoundRect({8, 8, 2, 2}, 3, {});
  canvas.DrawRoundRect({nan, 0, 5, 5}, 3, {});
  canvas.DrawRoundRect({1e9, 1e9, 2e9, 2e9}, 3, {.blur = {4}});
  canvas.DrawText(u"no typeface", {0, 8}, {});
  EXPECT_TRUE(DrawnArea(bitmap).IsEmpty());

  // The source is 10 by 10, as is the target, so the scale stays 1 and the 4 by 4 picture lands at
  // offset 4. Cutting the source to the picture without cutting the target would stretch it over
  // the whole bitmap.
  canvas.DrawBitmapRect(picture, {-4, -4, 6, 6}, bitmap.Bounds());
  EXPECT_EQ(DrawnArea(bitmap), (Rect{4, 4, 8, 8}));

  Bitmap empty;
  for (const Drawing& drawing : SampleDrawings(picture)) {
    Canvas on_nothing(empty);
    drawing.draw(on_nothing);
  }
  EXPECT_EQ(Bitmap::Create(-1, 1).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Bitmap::Create(16000, 16000).status(), EFI_OUT_OF_RESOURCES);
}

TEST(BoxBlur, IsTheClampedMeanAcrossAndThenDown) {
  constexpr int kRadius = 10;
  // Averages 21 pixels along `step`, repeating the edge pixel beyond the border. The division
  // drops the fraction on each pass, so running down before across could give other values.
  const auto mean = [](const Bitmap& from, Point step) {
    Bitmap to = *Bitmap::Create(from.Width(), from.Height());
    for (int y = 0; y < from.Height(); ++y) {
      for (int x = 0; x < from.Width(); ++x) {
        const auto average = [&](auto channel) {
          int sum = 0;
          for (int i = -kRadius; i <= kRadius; ++i) {
            sum += channel(from.At(std::clamp(x + i * step.x, 0, from.Width() - 1),
                                   std::clamp(y + i * step.y, 0, from.Height() - 1)));
          }
          return static_cast<uint8_t>(sum / (2 * kRadius + 1));
        };
        // The result is opaque whatever alpha went in, and the comparison below includes alpha.
        to.Row(y)[x] = Argb(kOpaque, average(RedOf), average(GreenOf), average(BlueOf));
      }
    }
    return to;
  };
  // The last two sizes are narrower than the window in one direction, so there the window reaches
  // past both borders at once.
  for (const Point size : {Point{50, 40}, Point{3, 30}, Point{30, 1}}) {
    Bitmap bitmap = Speckled(size.x, size.y);
    const Bitmap expected = mean(mean(bitmap, {1, 0}), {0, 1});
    BoxBlur(bitmap, kRadius);
    EXPECT_EQ(LargestDifference(bitmap, expected), 0) << size.x << 'x' << size.y;
  }
}

}  // namespace
}  // namespace platform
