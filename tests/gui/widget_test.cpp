#include <memory>

#include "gui/images/image_cache.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/separator_line.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;
using tests::At;
using tests::Text;
using Codes = std::vector<ItemEventCode>;

constexpr Colour kRed = 0xFFFF0000;
constexpr Colour kGreen = 0xFF00FF00;
constexpr Colour kBlue = 0xFF0000FF;
constexpr Colour kYellow = 0xFFFFFF00;

class Widgets : public tests::WidgetTest {
 protected:
  static bool CursorIs(CursorShape shape) {
    return GetRootView().GetCursorLayer().GetImage() ==
           GetImageCache().ImageCacheGetById(kGuiImagePackage, Raw(shape)).get();
  }
};

TEST_F(Widgets, BoxIsPaintedOnlyAsItsFlagsSay) {
  AddBox(Root(), 0, 0, 400, 100, kBlue);
  const PropertyList colours{{FillColour, kRed}, {OutlineColour, kGreen}};
  auto& bare = Add<CInteractiveWidget>(Root(), At(0, 0, 100, 50, colours));
  EXPECT_EQ(CountPixels(bare.GetLayer().GetBounds(), kBlue), 100 * 50);

  bare.ApplyProperties(PropertyList{{BoxFill, true}, {BoxOutline, true}});
  EXPECT_EQ(CountPixels(bare.GetLayer().GetBounds(), kRed), 94 * 44);
  EXPECT_EQ(CountPixels(bare.GetLayer().GetBounds(), kGreen), 96 * 46 - 94 * 44);

  auto& panel = Root().AddView<CPanel>();
  panel.GetLayer().SetPosition(200, 0);
  panel.GetLayer().SetSize(100, 100);
  panel.GetLayer().SetGlow(true);
  EXPECT_EQ(panel.GetPaddedLayer().GetBounds(), (platform::Rect{230, 30, 270, 70}));
  EXPECT_EQ(ColourAt(200, 50), kBlue);
  EXPECT_LT(ColourAt(207, 50), ColourAt(204, 50));
  EXPECT_EQ(ColourAt(250, 50), 0xFF8080FFU);
}

TEST_F(Widgets, LooksFollowPointerFocusAndStateAndZeroKeepsTheColour) {
  auto& widget = Add<CInteractiveWidget>(Root(),
                                         At(0, 0, 100, 50,
                                            {{BoxFill, true},
                                             {FillColour, kRed},
                                             {FillColourFocused, kGreen},
                                             {FillColourHover, kBlue},
                                             {FillColourDisabled, kYellow}}),
                                         {.focusable = true});
  const auto fill = [&] { return ColourAt(10, 10); };
  EXPECT_EQ(fill(), kRed);
  MovePointer(90, 40);
  EXPECT_EQ(fill(), kBlue);
  Focus(widget);
  EXPECT_EQ(widget.GetLook(), Look::HoverFocused);
  EXPECT_EQ(fill(), kBlue);
  MovePointer(500, 500);
  EXPECT_EQ(fill(), kGreen);

  MovePointer(90, 40);
  widget.SetState(WidgetState::Disabled);
  EXPECT_EQ(fill(), kYellow);
  MovePointer(500, 500);
  widget.SetState(WidgetState::Normal);
  EXPECT_EQ(fill(), kGreen);
  widget.SetState(WidgetState::Hidden);
  EXPECT_EQ(fill(), kBlack);
}

TEST_F(Widgets, CursorIsAHandOnlyOverAnActiveWidget) {
  AddImage(Raw(CursorShape::Arrow), tests::SolidBmp(32, 32, kWhite));
  AddImage(Raw(CursorShape::Hand), tests::SolidBmp(32, 32, kRed));
  auto& active = Add<CInteractiveWidget>(Root(), At(0, 0, 100, 50), {.focusable = true});
  Add<CInteractiveWidget>(Root(), At(100, 0, 100, 50));
  Add<CInteractiveWidget>(Root(), At(200, 0, 100, 50),
                          {.focusable = true, .state = WidgetState::Disabled});
  for (const int x : {150, 250}) {
    MovePointer(50, 20);
    EXPECT_TRUE(CursorIs(CursorShape::Hand));
    MovePointer(x, 20);
    EXPECT_TRUE(CursorIs(CursorShape::Arrow));
  }
  MovePointer(50, 20);
  Root().RemoveChild(active.GetLayer());
  EXPECT_TRUE(CursorIs(CursorShape::Arrow));
}

TEST_F(Widgets, OwnerMayRemoveThePageOrItsItemFromTheCallback) {
  auto& page = Add<CPageContainer>(Root(), At(0, 0, 400, 400));
  auto& button = AddButton(page, u"Close");
  tests::Item& item = ItemOf(button);
  item.react = [&](ItemEvent&) { Root().RemoveChild(page.GetLayer()); };
  Click(button.GetLayer());
  Press(CHAR_CARRIAGE_RETURN);
  EXPECT_EQ(item.TakeCodes(), Codes{ItemEventCode::Commit});

  auto& orphan = Add<CTextLabel>(Root(), At(0, 0, 100, 30), Text(u"Orphan"));
  orphan.SetCallbackContext(std::make_unique<ItemContext>().get());
  orphan.SetCallback([](ItemContext*, ItemEvent&) { ADD_FAILURE() << "its item is gone"; });
  Click(orphan.GetLayer());
}

TEST_F(Widgets, LabelSizesItselfToItsText) {
  auto& label = Add<CTextLabel>(
      Root(), {{Width, 120}, {AutoHeight, true}, {FixedHeight, 40}, {TextColour, kWhite}},
      Text(u"One"));
  const CLayer& layer = label.GetLayer();
  EXPECT_EQ(layer.GetHeight(), 40);
  label.SetText(u"One\nTwo\nThree");
  EXPECT_EQ(layer.GetHeight(), 3 * 24 + 4);
  EXPECT_GT(CountPixels({0, 50, 120, 76}, kWhite), 0);

  label.Bind({});
  EXPECT_EQ(label.GetText(), u"One\nTwo\nThree");
  label.Bind(7);  // No text for this kind.
  EXPECT_EQ(label.GetText(), u"");
  EXPECT_EQ(layer.GetHeight(), 0);
  EXPECT_EQ(CountPixels({0, 0, 120, 76}, kWhite), 0);

  auto& number = Add<CTextLabel>(
      Root(), {{AutoWidth, true}, {AutoHeight, true}, {MarginX, 5}, {MarginY, 5}},
      {ValueKind::Unsigned16, 0xBEEF, NumberLimits{.display = NumericDisplay::Hexadecimal}});
  EXPECT_EQ(number.GetText(), u"BEEF");
  EXPECT_EQ(number.GetLayer().GetBounds().Inset(5), number.GetTextView().GetLayer().GetBounds());
}

TEST_F(Widgets, LabelsAndItemsReportClicksAndEnter) {
  auto& page = Add<CPageContainer>(Root(), At(0, 0, 400, 400));
  auto& label = Add<CTextLabel>(page, At(0, 100, 100, 30), Text(u"Prompt"));
  Click(label.GetLayer());
  label.SetState(WidgetState::Disabled);
  Click(label.GetLayer());
  EXPECT_EQ(ItemOf(label).TakeCodes(), Codes{ItemEventCode::LabelClicked});

  auto& first = AddButton(page, u"First");
  auto& second = AddButton(page, u"Second");
  second.GetLayer().SetY(30);
  Focus(second);
  Click(first.GetLayer());
  Press(CHAR_TAB);
  Press(CHAR_CARRIAGE_RETURN);
  EXPECT_EQ(ItemOf(first).TakeCodes(), Codes{ItemEventCode::Commit});
  EXPECT_EQ(ItemOf(second).TakeCodes(), Codes{ItemEventCode::Commit});
}

TEST_F(Widgets, SeparatorLinesDrawByKind) {
  using Kind = CSeparatorLine::Kind;
  int y = 0;
  const auto add = [&](Kind kind, Axis axis = Axis::Horizontal) {
    CLayer& layer = Root().AddView<CSeparatorLine>(kind, axis).GetLayer();
    layer.SetForegroundColour(kWhite);
    layer.SetPosition(0, y += 10);
    layer.SetSize(100, 5);
    return layer.GetBounds();
  };
  EXPECT_EQ(CountPixels(add(Kind::EdgeLine), kWhite), 100);
  EXPECT_EQ(ColourAt(0, y + 4), kWhite);
  EXPECT_EQ(CountPixels(add(Kind::EdgeLine, Axis::Vertical), kWhite), 5);
  EXPECT_EQ(CountPixels(add(Kind::Band), kWhite), 500);
  EXPECT_EQ(CountPixels(add(Kind{2}), kBlack), 500);
  for (const auto& [kind, brightest] :
       {std::pair{Kind::GlowFromEnd, 99}, {Kind::GlowFromStart, 0}, {Kind::GlowFromMiddle, 50}}) {
    add(kind);
    for (const int other : {20, 80}) EXPECT_GT(ColourAt(brightest, y + 2), ColourAt(other, y + 2));
  }
}

}  // namespace
}  // namespace gui
