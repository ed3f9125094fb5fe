/*
 * Puts buttons, switches and pictures on a page, drives them with a simulated pointer and
 * keyboard, and checks both what they report and what reaches the screen. A widget's events gather
 * in the item that belongs to it, and the tests read them there, mostly as the numbers of the
 * Commit events. Looks are read back as single pixels, which works because a picture's colour
 * gives away its id. Taking events empties the list, so what a check sees depends on the takes
 * before it.
 */
#include "gui/core/application.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/labeled_image.h"
#include "gui/widgets/marker_button.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/toggle_switch.h"
#include "gui/widgets/two_option_selector.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using Code = ItemEventCode;
using Codes = std::vector<Code>;
using tests::At;
using tests::TakingFocus;
using tests::Text;

// Each test picture is of one colour, which tells its id.
constexpr uint16_t kFirst = 9001;
constexpr uint16_t kSecond = 9002;
constexpr uint16_t kThird = 9003;
constexpr uint16_t kFourth = 9004;
// The id fills the low bits of opaque black: 9001 is 0x2329, so kFirst shows as 0xFF002329, and no
// two ids share a colour.
constexpr platform::Colour ColourOf(uint16_t id) { return platform::kBlack | id; }

class Buttons : public tests::WidgetTest {
 protected:
  Buttons() {
    for (uint16_t id = kFirst; id <= kFourth; ++id)
      AddImage(id, tests::SolidBmp(2, 2, ColourOf(id)));
    Focus(Add<CWidget>(page_, {}, {.focusable = true}));  // For a click to take it from.
  }

  // The numbers committed since the last call.
  static std::vector<uint64_t> TakeCommits(const CWidget& widget) {
    std::vector<uint64_t> numbers;
    // The exchange empties the whole list, so events of other codes are dropped here too and a
    // later TakeCodes won't find them.
    for (const ItemEvent& event : std::exchange(ItemOf(widget).events, {})) {
      // A commit that carries no number counts as 0, so a 0 in an expected list can mean either.
      if (event.code == Code::Commit) numbers.push_back(event.value.AsNumber().value_or(0));
    }
    return numbers;
  }

  // Checks one kind of button from its first click to its removal. It must commit once for a click
  // and once for Enter, do neither while disabled, and survive an owner that destroys it in answer
  // to its own commit.
  template <typename Widget>
  void ExpectToWorkByKeyAndPointer() {
    auto& widget = Add<Widget>(page_, At(0, 0, 100, 40), {.focusable = true});
    Focus(widget);
    Click(10, 10);
    Press(host::kEnter);
    EXPECT_EQ(TakeCommits(widget).size(), 2U);
    widget.SetState(WidgetState::Disabled);
    Click(10, 10);
    Press(host::kEnter);
    EXPECT_TRUE(TakeCommits(widget).empty());

    widget.SetState(WidgetState::Normal);
    // The owner empties the page while the button is still inside the call that reports the
    // commit, then runs a modal loop on top of that call. A button that touched its own members
    // after reporting would read freed memory. The single pass lets the loop end without anyone to
    // close it.
    ItemOf(widget).react = [&](ItemEvent& event) {
      if (event.code != Code::Commit) return;
      page_.GetLayer().RemoveAllChildren();
      GetGuiApplication().SetModalSinglePass(true);
      GetGuiApplication().RunModalLoop();
    };
    // Neither the widget nor its item may be used after this click, since the reaction has removed
    // the widget.
    Click(10, 10);
  }

  // The initialiser runs after the base fixture is built and before the constructor's body, which
  // already adds a widget to the page.
  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 1024, 768));
};

// One page serves all four kinds: a run ends by removing the page's children, so the next button
// lies alone at the same place.
TEST_F(Buttons, WorkByKeyAndPointerUnlessDisabledAndMayBeRemovedByTheirOwner) {
  ExpectToWorkByKeyAndPointer<CIconButton>();
  ExpectToWorkByKeyAndPointer<CImageButton>();
  ExpectToWorkByKeyAndPointer<CToggleSwitch>();
  ExpectToWorkByKeyAndPointer<CTwoOptionSelector>();
}

TEST_F(Buttons, IconButtonReportsHoverAndFocusInOrder) {
  auto& button = Add<CIconButton>(page_, At(0, 0, 100, 40, {{ReportHover, true}}), TakingFocus({}));
  auto& tab =
      Add<CIconButton>(page_, At(200, 0, 100, 40, {{ActivateOnFocus, true}}), TakingFocus({}));
  // One click yields four reports. The commit comes last, after the hover has been reported as
  // ended, so an owner that reacts to it has already seen the focus arrive.
  Click(button.GetLayer());
  EXPECT_EQ(ItemOf(button).TakeCodes(), (Codes{
                                            Code::PointerEntered,
                                            Code::FocusGained,
                                            Code::PointerLeft,
                                            Code::Commit,
                                        }));
  // The tab lies to the right, so this key takes the focus from the button and gives it to the
  // tab. The tab commits at that moment, and the click that follows finds it focused and adds no
  // second commit. Without ReportHover the tab lists no pointer or focus events.
  Press(SCAN_RIGHT);
  EXPECT_EQ(ItemOf(button).TakeCodes(), (Codes{Code::PointerLeft, Code::FocusLost}));
  Click(tab.GetLayer());
  EXPECT_EQ(ItemOf(tab).TakeCodes(), Codes{Code::Commit}) << "for the focus, not for the click";

  // A button that can't take the focus ignores clicks unless the property says otherwise. The
  // second one is added over the first at the same place, and the click reaches the upper one.
  for (const bool anyway : {false, true}) {
    auto& unfocusable =
        Add<CIconButton>(page_, At(0, 99, 99, 40, {{ActivateWhenNotFocusable, anyway}}));
    Click(unfocusable.GetLayer());
    EXPECT_EQ(TakeCommits(unfocusable).size(), anyway ? 1U : 0U);
  }
}

// Being selected and having the focus are separate states. The tab covers columns 0 to 99 and rows
// 100 to 139, so x 2 samples its outline and x 50 its fill.
TEST_F(Buttons, ASelectedButtonShowsWhetherItHasTheFocusToo) {
  constexpr platform::Colour kFill = 0xFF22C3B6;
  constexpr platform::Colour kRing = 0xFFF2F6F8;
  CLayer& tabs = page_.GetLayer().AddLayer();
  tabs.SetSize(1024, 768);
  tabs.SetFocusMarkTracking(true);
  auto& tab = Add<CIconButton>(tabs,
                               At(0, 100, 100, 40,
                                  {{BoxFill, true},
                                   {BoxOutline, true},
                                   {FillColourFocused, kFill},
                                   {OutlineColourFocused, kRing}}),
                               TakingFocus({}));
  auto& elsewhere = Add<CIconButton>(page_, At(200, 100, 100, 40), TakingFocus({}));
  Focus(tab);
  // The layer remembers the tab as its focus child, and the update turns that into the selected
  // state. That memory keeps the tab selected when the focus goes to a button outside the layer.
  tabs.SetFocusChild(&tab.GetLayer());
  tabs.UpdateSelection();
  EXPECT_EQ(ColourAt(2, 120), kRing);
  EXPECT_EQ(ColourAt(50, 120), kFill);

  Focus(elsewhere);
  ASSERT_TRUE(tab.IsSelected());
  // Works the look out again from the present state: selected but no longer focused, the edge
  // takes the fill colour in place of the ring.
  tab.RefreshAppearance();
  EXPECT_EQ(ColourAt(2, 120), kFill) << "only the focus has the ring";
  EXPECT_EQ(ColourAt(50, 120), kFill);
}

TEST_F(Buttons, IconButtonIsSizedByItsTitleOrKeepsItsTitleInside) {
  auto& fitted = Add<CIconButton>(page_,
                                  {{Height, 30},
                                   {TitleAreaAutoSize, true},
                                   {PropertyId::IconPlacement, gui::IconPlacement::Left},
                                   {IconSize, 24},
                                   {IconId, kFirst}},
                                  Text(u"Boot"));
  const CLayer& title = fitted.GetTextView().GetLayer();
  // The title begins 5 past the icon's 24. The width of 24 + title + 9 then leaves 4 to the right
  // of the title.
  EXPECT_EQ(title.GetAbsoluteX(), 29);
  EXPECT_EQ(fitted.GetLayer().GetWidth(), 24 + title.GetWidth() + 9);
  EXPECT_EQ(ColourAt(14, 15), ColourOf(kFirst));
  // An empty string counts as a title and replaces the old one.
  fitted.Bind(std::u16string());
  EXPECT_EQ(fitted.GetText(), u"");

  const std::u16string words = u"Far more words than a button has room for";
  const auto many = Text(words);
  auto& fixed = Add<CIconButton>(page_, At(0, 100, 120, 30, {{TextX, 10}}), many);
  auto& growing = Add<CIconButton>(page_, At(0, 200, 120, 30, {{AutoHeight, true}}), many);
  // Both buttons get the same long title. One must cut it and the other must grow, but in neither
  // may the text's layer stick out of the button.
  for (const CIconButton* button : {&fixed, &growing}) {
    EXPECT_TRUE(
        button->GetLayer().GetBounds().Contains(button->GetTextView().GetLayer().GetBounds()));
  }
  EXPECT_EQ(fixed.GetLayer().GetHeight(), 30);
  // What does not fit ends in an ellipsis, and the button still knows its whole title.
  const std::u16string& shown = fixed.GetTextView().GetText();
  // Stops the test here on an empty text, for which back() below would be undefined.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), u'\u2026');
  // Without its last character, the ellipsis, the shown text must be an unchanged beginning of the
  // title.
  EXPECT_TRUE(words.starts_with(shown.substr(0, shown.size() - 1)));
  EXPECT_EQ(fixed.GetText(), words);
  EXPECT_EQ(growing.GetTextView().GetText(), words);
  EXPECT_GT(growing.GetLayer().GetHeight(), growing.GetTextView().GetTextHeight());
  // A short title lets the button shrink again, but not below the height of 30 that it was given.
  growing.SetLabel(u"Few");
  EXPECT_EQ(growing.GetLayer().GetHeight(), 30);
}

TEST_F(Buttons, MarkerButtonTellsItsTwoCommandsApart) {
  auto& button = Add<CMarkerButton>(
      page_, At(0, 0, 200, 40, {{MarkerImageId, kFirst}, {MarkerImageIdHover, kSecond}}),
      TakingFocus(Text(u"Item")));
  Click(176, 5);
  Press(host::kEnter);
  EXPECT_TRUE(TakeCommits(button).empty());
  // The marker is 10 by 10, 5 from the right edge (185 + 10 = 195 of 200) and centred in the
  // height: (40 - 10) / 2 = 15.
  EXPECT_EQ(button.GetMarkerLayer().GetBounds(), platform::Rect::At(185, 15, 10, 10));
  // Hovering the button isn't enough for the marker's hover picture. The pointer must be on the
  // marker itself, whose last pixel is at 194, 24.
  MovePointer(100, 20);
  EXPECT_EQ(ColourAt(186, 16), ColourOf(kFirst));
  MovePointer(194, 24);
  EXPECT_EQ(ColourAt(186, 16), ColourOf(kSecond));

  Click(180, 5);
  Press(SCAN_F4);
  Press(SCAN_DELETE);
  button.OnButton3({.x = 50, .y = 5});
  button.OnButton3({.x = 190, .y = 5});
  // Five actions came before, but only four commits are expected, so one of the five commits
  // nothing.
  EXPECT_EQ(TakeCommits(button), (std::vector<uint64_t>{0, 3, 0, 3}));
}

TEST_F(Buttons, SelectorAsksForTheOtherValueAndShowsTheBoundOne) {
  auto& selector = Add<CTwoOptionSelector>(
      page_, At(100, 100, 100, 30, {{OnImageId, kFirst}, {OffImageId, kSecond}}),
      {ValueKind::Checkbox, 1, {}, true});
  EXPECT_EQ(selector.GetFirstText().GetText(), u"On");
  // Three clicks from left to right across the selector commit just once, and ask for 0, the value
  // that is not bound.
  for (const int x : {110, 150, 190}) Click(x, 110);
  EXPECT_EQ(TakeCommits(selector), std::vector<uint64_t>{0});
  // The commit is only a request: the picture stays that of the bound value 1 until the owner
  // binds another.
  EXPECT_EQ(ColourAt(101, 101), ColourOf(kFirst));

  selector.Bind(0);  // Hovered and focused, and without pictures for that look.
  EXPECT_EQ(ColourAt(101, 101), ColourOf(kSecond));
  for (const int x : {110, 150, 190}) Click(x, 110);
  EXPECT_EQ(TakeCommits(selector), std::vector<uint64_t>{1});

  // Texts once set stay; without texts the track still tells the value.
  auto& bare = page_.GetContentLayer()->AddView<CTwoOptionSelector>();
  bare.Bind(1);
  bare.ApplyProperties(PropertyList{{PropertyId::SwitchTexts, SwitchTexts::None}});
  EXPECT_EQ(bare.GetFirstText().GetText(), u"ON");
  EXPECT_FALSE(bare.GetFirstText().GetLayer().GetVisible());
}

TEST_F(Buttons, SelectorReportsThePointerComingAndGoingWithItsOwnValues) {
  auto& selector = Add<CTwoOptionSelector>(page_, At(100, 100, 100, 30), TakingFocus({}));
  MovePointer(150, 110);
  MovePointer(500, 500);
  std::vector<std::pair<Code, uint64_t>> hover;
  // Reads the events in place and passes over other codes, such as those for the focus. The
  // fallback of 9 matches neither expected value, so a report without a number fails.
  for (const ItemEvent& event : ItemOf(selector).events) {
    if (event.code == Code::PointerEntered || event.code == Code::PointerLeft)
      hover.emplace_back(event.code, event.value.AsNumber().value_or(9));
  }
  EXPECT_EQ(hover, (std::vector<std::pair<Code, uint64_t>>{{Code::PointerEntered, 0},
                                                           {Code::PointerLeft, 1}}));
}

TEST_F(Buttons, PicturesFollowHoverAndTheCheckMark) {
  const PropertyList pictures{{ImageId, kFirst},
                              {ImageIdFocused, kSecond},
                              {ImageIdHover, kThird},
                              {ImageIdHoverFocused, kFourth}};
  auto& label = Add<CLabeledImage>(page_, At(0, 0, 100, 100, pictures), Text(u"A1"));
  // The button reads the same four properties in its own way. Under the pointer it shows
  // ImageIdFocused, when checked ImageIdHover, and when both ImageIdHoverFocused. The label shows
  // ImageIdHover under the pointer.
  auto& button = Add<CImageButton>(page_, At(200, 0, 100, 100, pictures));
  const auto expect = [&](int pointer_x, uint16_t on_label, uint16_t on_button) {
    MovePointer(pointer_x, 60);
    EXPECT_EQ(ColourAt(1, 1), ColourOf(on_label));
    EXPECT_EQ(ColourAt(201, 1), ColourOf(on_button));
  };
  expect(50, kThird, kFirst);
  expect(250, kFirst, kSecond);
  button.SetChecked(true);
  expect(250, kFirst, kFourth);
  expect(500, kFirst, kThird);

  // Checked and focused: the focused picture lies over the checked one, which stays shown.
  auto& focused = Add<CImageButton>(page_, At(400, 0, 100, 100, pictures), TakingFocus({}));
  focused.SetChecked(true);
  // The pointer still rests at x 500, the first column past this button, so focus and check mark
  // alone decide its look.
  Focus(focused);
  const CLayer& base = *focused.GetContentLayer();
  ASSERT_NE(base.GetNextSibling(), nullptr);
  const CLayer& top = *base.GetNextSibling();
  ASSERT_TRUE(base.GetImageVisible() && base.GetImage() != nullptr);
  EXPECT_EQ(base.GetImage()->At(0, 0), ColourOf(kThird));
  ASSERT_TRUE(top.GetImageVisible() && top.GetImage() != nullptr);
  EXPECT_EQ(top.GetImage()->At(0, 0), ColourOf(kSecond));
  EXPECT_EQ(ColourAt(401, 1), ColourOf(kSecond));
  // With the check mark gone a single picture is enough: the upper layer is hidden, while the
  // screen looks the same as before.
  focused.SetChecked(false);
  EXPECT_FALSE(top.GetImageVisible());
  EXPECT_EQ(ColourAt(401, 1), ColourOf(kSecond)) << "focused alone";

  label.Bind({});
  // With no title left, all 10000 pixels belong to the plain picture. The pointer is elsewhere, so
  // it is not the hover picture.
  EXPECT_EQ(CountPixels(label.GetLayer().GetBounds(), ColourOf(kFirst)), 100 * 100);
}

TEST_F(Buttons, InterruptedToggleComesToRestInItsPlace) {
  auto& toggle = Add<CToggleSwitch>(page_, At(0, 0, 60, 30, {{ImageId, kFirst}}));
  for (const ToggleMotion motion : {ToggleMotion::Slide, ToggleMotion::Grow}) {
    toggle.SetMotion(motion);
    // The second round starts a new toggle while the first is still under way, as the knob's
    // bounds show after 100 of run time. Wherever it was interrupted, the knob must end up
    // covering the whole switch with the picture set last.
    for (const uint16_t id : {kSecond, kThird}) {
      toggle.SetKnobImage(id);
      toggle.AnimateToggle();
      RunFor(100);
      EXPECT_NE(toggle.GetKnobLayer().GetBounds(), toggle.GetLayer().GetBounds());
    }
    Settle();
    EXPECT_EQ(CountPixels(toggle.GetLayer().GetBounds(), ColourOf(kThird)), 60 * 30);
  }
}

TEST_F(Buttons, AnimatedImageCountsItsFramesDownUntilItIsStopped) {
  auto& image = Add<CAnimatedImage>(page_, At(0, 0, 40, 40));
  std::vector<uint16_t> frames;
  image.SetFrameMode(FrameMode::SixFrames);
  image.SetCycleCallback([&](uint64_t cycle) {
    frames.push_back(image.GetShownImage());
    EXPECT_EQ(image.GetAngle(), 24 * static_cast<int>(cycle));
    // Stops the image from inside its own callback. An eighth call would lengthen the list of
    // frames, so the stop must hold at once.
    if (cycle == 7) image.SetRunning(false);
  });
  image.SetRunning(true);
  RunFor(1000);
  // The pictures count down from 1843 to 1839, wrap round to 1844 and go on: six in all. The angle
  // grows by 24 a cycle, to 168 at the seventh, and stopping puts it back to 0.
  EXPECT_EQ(frames, (std::vector<uint16_t>{1843, 1842, 1841, 1840, 1839, 1844, 1843}));
  EXPECT_EQ(image.GetAngle(), 0);
  ExpectNoStalePixels();
}

}  // namespace
}  // namespace gui
