/*
 * Checks that redrawing only what changed gives the same screen as drawing everything, and that no
 * more than needed is painted or copied. A random test applies the same operations to the live
 * scene and to a twin that is drawn afresh after each pass, then compares the pixels. Smaller
 * tests cover the parts this rests on: the survey of a surface's inked and opaque pixels, the list
 * of dirty rectangles, and the freeing of cached drawings. The rest fix single effects, such as
 * alpha, clipping, rotation and blur, by pixels worked out by hand.
 */
#include <functional>
#include <random>

#include "gui/scene/compositor.h"
#include "gui/scene/dirty_region.h"
#include "gui/scene/display_buffer.h"
#include "gui/scene/drawing_surface.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/text_view.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {
namespace {

using gui::CLayer;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;
using platform::Rect;
using Areas = std::vector<host::Display::Area>;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Colour kRed = 0xFFFF0000;
constexpr Colour kGreen = 0xFF00FF00;
constexpr Colour kBlue = 0xFF0000FF;
constexpr uint16_t kRedImage = 9001;
constexpr uint16_t kBlueImage = 9002;
// Four rows of five, for red, green, blue and alpha: the first takes the old blue, the third the
// old red, and the others keep their own. The fifth column, a constant to add, is 0.
constexpr platform::ColourMatrix kSwapRedAndBlue{0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                                 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// A translucent dot in the foreground colour, so that stale or doubled drawing shows.
class Dot : public gui::CView {
 public:
  using CView::CView;

  void Paint(platform::Canvas& canvas) override {
    ++paints;
    // For a dot of 20 by 20 this covers columns 2 to 15 and rows 3 to 9. The rest of the layer
    // stays clear, which the tests that sample near a dot rely on.
    canvas.DrawRect(Rect{2, 3, GetLayer().GetWidth() - 4, GetLayer().GetHeight() / 2},
                    {.colour = GetLayer().GetForegroundColour()});
  }

  int paints = 0;
};

// An opaque card with soft rounded corners, set in from the layer by as much as the colour's low
// bits say: opaque inside its rows, so that it hides what lies beneath them, and shaped anew
// whenever its colour changes.
class Card : public gui::CView {
 public:
  using CView::CView;

  void Paint(platform::Canvas& canvas) override {
    const Colour colour = GetLayer().GetForegroundColour();
    // The low three bits give 0 to 7 at the sides and half of that above and below. Blue ends in
    // 7, so its card is set in by 7 and 3.5, and its outermost rows are only half covered.
    const float inset = static_cast<float>(colour & 7);
    canvas.DrawRoundRect(
        {inset, inset / 2, GetLayer().GetWidth() - inset, GetLayer().GetHeight() - inset / 2}, 6,
        {.colour = colour | kBlack, .anti_alias = true});
  }
};

class Compositing : public ToolkitTest {
 protected:
  Compositing() : ToolkitTest({kWidth, kHeight}) {
    AddImage(kRedImage, SolidBmp(3, 3, kRed));
    AddImage(kBlueImage, SolidBmp(20, 20, kBlue));
  }

  static Dot& AddDot(CLayer& parent, int x, int y) {
    auto& dot = parent.AddView<Dot>();
    dot.GetLayer().SetPosition(x, y);
    dot.GetLayer().SetSize(20, 20);
    dot.GetLayer().SetForegroundColour(kGreen);
    return dot;
  }

  // Draws, then takes the areas copied to the display since the last take. They are given as left,
  // top, width and height, not as two corners.
  Areas Copied() {
    Draw();
    return firmware_.display().TakeDrawnAreas();
  }
};

// The same random operations go to the scene and to a twin of it. The twin is always drawn from
// nothing; the scene is only ever touched by the operations and the loop.
class RandomScene {
 public:
  RandomScene(uint32_t seed, CLayer& root, CLayer& twin_root)
      : random_(seed), roots_{&root, &twin_root} {}

  void Step() {
    // Looking at one side is enough: both trees go through the same operations, so a layer and its
    // twin are removed together.
    std::erase_if(layers_, [](const Pair& pair) { return !pair[0]; });
    // Below four layers it always creates one; up to 24 it does so one time in eight. Past this
    // line the list is never empty, which AnyLayer needs for its modulo.
    if (layers_.size() < 4 || (layers_.size() < 24 && Pick(0, 7) == 0)) return Create();
    const Pair target = AnyLayer();
    const Pair other = AnyLayer();
    const uint32_t dice = random_();
    for (const size_t side : {0, 1}) {
      // Each side gets a fresh generator with the same seed, so that both draw the same numbers in
      // Apply. One generator for the two would let them drift apart at once.
      std::minstd_rand same_dice(dice);
      Apply(same_dice, *target[side], *other[side]);
    }
  }

 private:
  using Pair = std::array<WeakRef<CLayer>, 2>;

  int Pick(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
  Pair AnyLayer() { return layers_[random_() % layers_.size()]; }

  void Create() {
    // Held by value, because the list may move its elements when the new pair is added below. The
    // empty list is tested first, before AnyLayer could be called.
    const Pair parent = layers_.empty() || Pick(0, 2) == 0 ? roots_ : AnyLayer();
    const int kind = Pick(0, 3);
    // Drawn once, ahead of the loop, so that the layer and its twin get the same place and colour.
    const Rect place = Rect::At(Pick(-20, 90), Pick(-20, 70), Pick(5, 110), Pick(5, 90));
    const Colour colour = random_() | (Pick(0, 2) == 0 ? kBlack : 0);
    Pair& pair = layers_.emplace_back();
    for (const size_t side : {0, 1}) {
      CLayer& layer = kind == 0   ? parent[side]->AddView<Dot>().GetLayer()
                      : kind == 1 ? parent[side]->AddView<Card>().GetLayer()
                                  : parent[side]->AddLayer();
      layer.SetPosition(place.left, place.top);
      layer.SetSize(place.Width(), place.Height());
      kind <= 1 ? layer.SetForegroundColour(colour) : layer.SetFillColour(colour);
      pair[side] = &layer;
    }
  }

  static void Apply(std::minstd_rand& dice, CLayer& layer, CLayer& other) {
    dice.discard(2);
    const auto pick = [&](int low, int high) {
      return low + static_cast<int>(dice() % (high - low + 1));
    };
    const auto one_in = [&](int n) { return pick(1, n) == 1; };
    // The generator gives 31 bits, so it is doubled to reach the top bit of the alpha. One colour
    // in three is made opaque, since opaque layers are what lets the compositor skip those
    // beneath.
    const auto colour = [&] { return static_cast<Colour>(dice() * 2) | (one_in(3) ? kBlack : 0); };
    // The pairs hold weak references and Step drops the dead ones, so a layer that gets here still
    // hangs in its tree and has a parent.
    CLayer& parent = *layer.GetParent();
    // One entry is picked and run. An entry must take its random choices from this side's dice and
    // its layers from this side's tree; anything else would make scene and twin differ for no
    // fault of the compositor.
    const std::function<void()> operations[] = {
        [&] { layer.SetX(pick(-60, 170)); },
        [&] { layer.SetY(pick(-60, 130)); },
        [&] { layer.SetPosition(layer.GetX() / 2 + 1, layer.GetY() / 2 - 1); },
        [&] { layer.SetWidth(one_in(8) ? 0 : pick(1, 170)); },
        [&] { layer.SetHeight(one_in(8) ? 0 : pick(1, 130)); },
        [&] { layer.SetVisible(!one_in(3)); },
        [&] { layer.SetClip(one_in(2)); },
        [&] { layer.SetAlpha(one_in(2) ? 255 : pick(0, 4) * 60); },
        [&] { layer.SetAngle(one_in(2) ? 0 : pick(-180, 180)); },
        [&] { layer.SetRotationCentreX(pick(-10, 50)); },
        [&] { layer.SetRotationCentreY(pick(-10, 50)); },
        [&] { layer.SetFillColour(one_in(4) ? 0 : colour()); },
        [&] { layer.SetForegroundColour(colour()); },
        [&] { layer.SetImageById(kGuiImagePackage, one_in(2) ? kRedImage : kBlueImage); },
        [&] { layer.SetImageVisible(one_in(2)); },
        [&] { layer.SetRepaintFlag(!one_in(4)); },
        [&] { layer.SetScale(one_in(2) ? 1 : 0.5F); },
        [&] { layer.SetOffscreenMode(one_in(3)); },
        [&] { layer.SetBlurredBackdrop(one_in(12)); },
        [&] { layer.SetColourMatrix(kSwapRedAndBlue); },
        [&] { layer.SetColourMatrixEnabled(one_in(2)); },
        [&] { layer.SetAutoHeight(one_in(3)); },
        [&] { layer.SetHorizontalAlignment(static_cast<gui::Alignment>(std::min(pick(0, 6), 3))); },
        [&] { layer.SetOrigin(one_in(3) && !other.IsInside(layer) ? &other : &parent); },
        [&] { layer.BringToFront(); },
        [&] { layer.SendToBack(); },
        [&] {
          // When the layer is itself the last child, the list names it twice, and the reordering
          // has to cope with that.
          parent.ReorderChildren(std::array{parent.GetLastChild(), &layer});
        },
        [&] {
          // Moving a layer into its own subtree would close a loop in the tree.
          if (!other.IsInside(layer)) other.AddChild(layer);
        },
        [&] { parent.RemoveChild(layer); },
    };
    operations[dice() % std::size(operations)]();
  }

  std::mt19937 random_;
  // Index 0 is the live scene and index 1 the twin, here and in every pair of layers_.
  Pair roots_;
  std::vector<Pair> layers_;
};

TEST_F(Compositing, DirtyRectanglesGiveTheSameScreenAsAFullRepaint) {
  platform::Bitmap expected = *platform::Bitmap::Create(kWidth, kHeight);
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    Root().RemoveAllChildren();
    const auto twin = MakeRef<CLayer>();
    twin->SetSize(kWidth, kHeight);
    RandomScene scene(seed, Root(), *twin);
    for (uint32_t pass = 0; pass < 150; ++pass) {
      // One to four operations come between two screens, so that changes also pile up within a
      // single pass.
      for (uint32_t i = 0; i <= (pass + seed) % 4; ++i) scene.Step();
      Pass();

      // The twin's layers are all marked stale and its whole area is composited, so nothing kept
      // from an earlier pass can help or spoil the expected picture.
      InvalidateTree(*twin);
      gui::Compositor::Composite(*twin, expected, expected.Bounds());
      // The shift throws away the top byte, so only red, green and blue are compared and the alpha
      // may differ.
      const auto same_colour = [](uint32_t a, uint32_t b) { return (a ^ b) << 8 == 0; };
      const std::vector<uint32_t>& shown = firmware_.display().pixels();
      ASSERT_TRUE(std::equal(shown.begin(), shown.end(), expected.Pixels().begin(), same_colour))
          << "seed " << seed << ", pass " << pass;
    }
  }
}

TEST_F(Compositing, WhatAnOffscreenLayerHoldsBeyondTheScreenCanReachOntoIt) {
  // The picture spans rows 100 to 149 of a screen with 120. The inner layer starts at row 130, out
  // of sight, but its child at -30 is back at row 100. Moving the inner layer must therefore
  // redraw the screen, though its own box never shows.
  CLayer& picture = AddBox(Root(), 0, 100, 50, 50);
  picture.SetOffscreenMode(true);
  CLayer& below_screen = AddBox(picture, 0, 30, 10, 10);
  AddBox(below_screen, 0, -30, 10, 10, kRed);
  EXPECT_EQ(ColourAt(5, 105), kRed);
  below_screen.SetX(20);
  EXPECT_EQ(ColourAt(5, 105), kBlack);
}

TEST(DrawingSurface, SurveyFindsTheBoxAroundEveryInkedPixel) {
  std::mt19937 random(7);
  for (const int width : {1, 3, 4, 9, 17}) {
    for (int sample = 0; sample < 40; ++sample) {
      gui::CDrawingSurface surface(width, 6);
      Rect expected;
      // None to three dots. Without any, the expected box is the empty rectangle.
      for (int dots = sample % 4; dots > 0; --dots) {
        const int x = static_cast<int>(random() % width);
        const int y = static_cast<int>(random() % 6);
        // Sets a single bit of the alpha and no colour, so even the faintest pixel, with an alpha
        // of 1, has to count as ink.
        surface.GetBitmap().Row(y)[x] = 0x01000000U << (random() % 8);
        expected = expected.Union(Rect::At(x, y, 1, 1));
      }
      surface.Survey();
      ASSERT_EQ(surface.GetInk(), expected) << "width " << width << " sample " << sample;
    }
  }
}

// A survey looks only where the canvas wrote since the last one; what it finds must still hold
// every inked pixel, and call the bitmap opaque only when every pixel is.
TEST(DrawingSurface, SurveyAfterEachDrawingHoldsAllInkAndNeverCallsClearOpaque) {
  std::mt19937 random(11);
  for (int sample = 0; sample < 30; ++sample) {
    gui::CDrawingSurface surface(23, 17);
    for (int step = 0; step < 12; ++step) {
      platform::Canvas canvas = surface.GetCanvas();
      const auto pick = [&](int high) { return static_cast<int>(random() % (high + 1)); };
      // Five outcomes for four branches: both 3 and 4 draw a rounded rectangle, so that comes up
      // twice as often as each of the others.
      switch (pick(4)) {
        case 0:
          surface.Clear();
          break;
        case 1:
          canvas.DrawPaint({.colour = kBlue});
          break;
        case 2:
          // Clears through the bitmap and not through the canvas. A surface painted whole is no
          // longer opaque after this, and the survey has to notice. The area may be empty or reach
          // past the edge, as 20 + 6 exceeds the 23 columns.
          surface.GetBitmap().Erase(Rect::At(pick(20), pick(14), pick(6), pick(6)), 0);
          break;
        default: {
          const Colour colour = static_cast<Colour>(random()) | (pick(1) == 0 ? kBlack : 0);
          canvas.DrawRoundRect(platform::RectF{static_cast<float>(pick(22)) - 3, 0.5F * pick(16),
                                               static_cast<float>(pick(26)), 0.7F * pick(24)},
                               pick(5), {.colour = colour, .anti_alias = pick(1) == 0});
        }
      }
      surface.Survey();
      const platform::Bitmap& bitmap = surface.GetBitmap();
      bool all_opaque = true;
      for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
          const platform::Pixel pixel = bitmap.At(x, y);
          all_opaque = all_opaque && platform::AlphaOf(pixel) == platform::kOpaque;
          // The box only has to hold the ink. It may be larger than needed, for instance after an
          // erasure.
          ASSERT_TRUE(pixel == 0 || surface.GetInk().Contains(x, y))
              << "sample " << sample << " step " << step << " x " << x << " y " << y;
        }
      }
      // Wrong in one direction only: missing that a bitmap is opaque costs some drawing, but
      // calling a clear one opaque would hide what lies beneath it.
      ASSERT_TRUE(all_opaque || !bitmap.IsOpaque()) << "sample " << sample << " step " << step;
    }
  }
}

TEST(DirtyRegion, MergesUntilDisjointAndOverflowsToTheWholeScreen) {
  const Rect screen{0, 0, 1000, 100};
  gui::DirtyRegion region(screen);
  const auto rects = [&] { return std::vector(region.Rects().begin(), region.Rects().end()); };
  region.Add({0, 0, 10, 10});
  region.Add({20, 0, 30, 30});
  // Lies wholly off the screen and adds nothing.
  region.Add({-50, -50, 0, 0});
  EXPECT_EQ(rects().size(), 2U);
  // Touches only the second; their union then reaches back to the first.
  region.Add({5, 20, 25, 500});
  // Cut to the screen, the new area ends at row 100. Joined with the second it becomes 5, 0, 30,
  // 100, which overlaps the first, so one rectangle is left.
  EXPECT_EQ(rects(), std::vector<Rect>({{0, 0, 30, 100}}));

  // These 39 lie edge to edge and still stay apart, since sharing an edge is not overlapping. With
  // the one from before they make 40, the most that the region holds; one more turns it into the
  // whole screen.
  for (int i = 1; i < 40; ++i) region.Add(Rect::At(30 + 10 * i, 0, 10, 10));
  EXPECT_EQ(rects().size(), 40U);
  region.Add({990, 0, 995, 5});
  EXPECT_EQ(rects(), std::vector({screen}));
}

TEST_F(Compositing, AlphaClipAngleAndMatrixApplyAsSet) {
  CLayer& faded = AddBox(Root(), 0, 0, 20, 20);
  faded.SetAlpha(128);
  CLayer& child = AddBox(faded, 0, 0, 30, 10, kWhite);
  child.SetAlpha(128);
  // Alphas multiply down the tree: 128 * 128 / 255 is 64, so white over black shows as 0x40.
  EXPECT_EQ(child.GetEffectiveAlpha(), 64);
  EXPECT_EQ(ColourAt(25, 5), 0xFF404040);
  // Offscreen, the layer is drawn into a surface of its own size first, which cuts the child off
  // at column 20. Clipping, below, does the same without a surface.
  faded.SetOffscreenMode(true);
  EXPECT_EQ(ColourAt(5, 5), 0xFF404040);
  EXPECT_EQ(ColourAt(25, 5), kBlack);
  faded.SetOffscreenMode(false);
  faded.SetClip(true);
  EXPECT_EQ(CountPixels({0, 0, 40, 40}, 0xFF404040), 20 * 10);

  CLayer& needle = AddBox(Root(), 80, 50, 40, 4, kRed);
  AddBox(needle, 30, 0, 10, 4, kGreen);
  // The bar turns about its top left corner at 80, 50, so it now hangs down over columns 76 to 79
  // and rows 50 to 89. Its green end lies at rows 80 to 89.
  needle.SetAngle(90);
  EXPECT_EQ(ColourAt(100, 52), kBlack);
  EXPECT_EQ(ColourAt(78, 60), kRed);
  EXPECT_EQ(ColourAt(78, 85), kGreen);
  needle.SetColourMatrix(kSwapRedAndBlue);
  needle.SetColourMatrixEnabled(true);
  EXPECT_EQ(ColourAt(78, 60), kBlue);
  // The matrix keeps green as it is, so this pixel reads the same with it or without it.
  EXPECT_EQ(ColourAt(78, 85), kGreen);
}

// A background is not filled again under the rows of a card that are known to be opaque, since
// the card's pixels are copied over it; once the card fades, it shows through again.
TEST_F(Compositing, AFillShowsThroughACardOnceTheCardFades) {
  AddBox(Root(), 0, 0, kWidth, kHeight, kRed);
  auto& card = Root().AddView<Card>();
  card.GetLayer().SetPosition(10, 10);
  card.GetLayer().SetSize(80, 60);
  // Blue sets the card in by 7 at the sides, so it covers columns 17 to 82. The samples at x 50
  // fall on it, the one at x 5 on the red alone.
  card.GetLayer().SetForegroundColour(kBlue);
  Dot& dot = AddDot(card.GetLayer(), 20, 20);
  EXPECT_EQ(ColourAt(50, 25), kBlue);
  dot.GetLayer().SetX(30);  // Repaints only inside the card's rows, and so learns their runs.
  EXPECT_EQ(ColourAt(50, 46), kBlue);
  EXPECT_EQ(ColourAt(5, 46), kRed);

  card.GetLayer().SetAlpha(128);
  // The red must be filled again under rows where it was left out before. The expected colour is
  // the card's blue at half strength laid over it.
  const Colour faded = platform::Blended(platform::Scaled(kBlue, 128), kRed);
  EXPECT_EQ(ColourAt(50, 46), faded);
  EXPECT_EQ(ColourAt(20, 60), faded);
}

TEST_F(Compositing, ABlurredBackdropSoftensOnlyWhatLiesBeneath) {
  AddBox(Root(), 0, 0, 80, kHeight, kWhite);
  CLayer& dialog = AddBox(Root(), 70, 50, 20, 20, kRed);
  dialog.SetBlurredBackdrop(true);
  // The average runs over columns 70 to 90, and 10 * 255 / 21 is 121, or 0x79.
  EXPECT_EQ(ColourAt(80, 5), 0xFF797979);  // Ten of the 21 columns are white.
  // The corner stays fully white, so the blur takes in no black from beyond the edge of the
  // screen.
  EXPECT_EQ(ColourAt(0, 0), kWhite);
  EXPECT_EQ(CountPixels(dialog.GetBounds(), kRed), 400);
  Root().RemoveChild(dialog);
  // Taking the dialog away must redraw far more than its own 20 by 20, since the blur reached the
  // whole screen beneath it.
  EXPECT_EQ(ColourAt(80, 5), kBlack);
}

TEST_F(Compositing, CopiesOnlyWhatChangedAndNothingWhenIdle) {
  CLayer& box = AddBox(Root(), 10, 10, 20, 20, kRed);
  auto& text = Root().AddView<gui::CTextView>();
  text.GetLayer().SetSize(100, 0);
  text.GetLayer().SetAutoHeight(true);
  text.SetText(u"idle");
  EXPECT_EQ(Copied(), Areas({{0, 0, kWidth, kHeight}}));

  // What a page's periodic refresh does.
  box.SetPosition(10, 10);
  box.SetSize(20, 20);
  box.SetFillColour(kRed);
  box.SetVisible(true);
  text.SetText(u"idle");
  // Starts in the first column to the right of the screen, so it changes the scene but nothing
  // that can be seen.
  AddBox(Root(), kWidth, 0, 10, 10, kRed);
  RunFor(1000);
  EXPECT_EQ(Copied(), Areas());

  box.SetX(15);
  // Old and new place are joined: columns 10 to 29 and 15 to 34 make one area 25 wide.
  EXPECT_EQ(Copied(), Areas({{10, 10, 25, 20}}));
  box.SetShadowSize(3);
  box.SetShadow(true);
  // A shadow of 3 widens the box by 3 on each side: 15 - 3 = 12, 10 - 3 = 7, and 20 + 6 = 26.
  EXPECT_EQ(Copied(), Areas({{12, 7, 26, 26}}));
}

TEST_F(Compositing, PaintsOnlyStaleLayersThatCanBeSeenAndFreesTheRest) {
  CLayer& list = AddBox(Root(), 0, 0, 20, 400);
  Dot& first = AddDot(list, 0, 0);
  Dot& far = AddDot(list, 0, 300);
  CLayer& cover = AddBox(Root(), 0, 0, kWidth, kHeight, kBlue);
  Draw();
  // The opaque cover hides the dot completely, so its Paint is not called at all.
  EXPECT_EQ(first.paints, 0);

  cover.SendToBack();
  Draw();
  list.SetY(5);
  Draw();
  // The move from 0 to 5 reuses the drawing kept from the pass before, so the count stays at 1.
  EXPECT_EQ(first.paints, 1);
  EXPECT_EQ(far.paints, 0);

  // Brings the far dot to the top of the screen and takes the first one off it. What is no longer
  // in sight gives up its kept drawing, as does a layer that is hidden.
  list.SetY(-300);
  EXPECT_EQ(ColourAt(5, 5), kGreen);
  EXPECT_EQ(first.GetLayer().GetCacheSurface(), nullptr);
  list.SetVisible(false);
  Draw();
  EXPECT_EQ(far.GetLayer().GetCacheSurface(), nullptr);
}

TEST_F(Compositing, PixelsCanBeDrawnDirectlyAndKept) {
  CLayer& layer = AddBox(Root(), 0, 0, 4, 4);
  layer.SetKeepContent(true);
  // The layer is 4 wide, so index 5 is column 1 of row 1.
  layer.GetPixels()[5] = kWhite;
  EXPECT_EQ(ColourAt(1, 1), kWhite);
  layer.Invalidate();
  EXPECT_EQ(ColourAt(1, 1), kWhite);
  // From here on, marking the layer stale clears its pixels again, and the white dot is lost.
  layer.SetKeepContent(false);
  layer.Invalidate();
  EXPECT_EQ(ColourAt(1, 1), kBlack);
}

TEST_F(Compositing, TheDisplayBufferBringsBackASavedScreen) {
  CLayer& box = AddBox(Root(), 0, 0, 50, 50, kRed);
  // The red box must have reached the screen before the save, which takes pixels and not the
  // scene.
  Draw();
  gui::GetDisplayBuffer().RestoreScreenFromDisplayBuffer();  // Nothing is saved yet.
  gui::GetDisplayBuffer().SaveScreenToDisplayBuffer();
  box.SetFillColour(kBlue);
  EXPECT_EQ(ColourAt(5, 5), kBlue);
  gui::GetDisplayBuffer().RestoreScreenFromDisplayBuffer();
  // The box was last set to blue, so the red can only come from the saved pixels.
  EXPECT_EQ(ColourAt(5, 5), kRed);
}

}  // namespace
}  // namespace tests
