#include "gui/files/built_in_font.h"
#include "gui/scene/root_view.h"
#include "gui/text/font_list.h"
#include "gui/text/text_measure.h"
#include "gui/text/text_view.h"
#include "gui/text/tooltip.h"
#include "protocols/font_files.h"
#include "tests/gui/toolkit_fixture.h"
#include "tests/support/paths.h"

namespace tests {
namespace {

using gui::CTextView;
using gui::HorizontalAlignment;
using gui::VerticalAlignment;
using platform::kBlack;
using platform::kWhite;
using platform::Rect;

constexpr int kLineHeight = 22;

class Text : public ToolkitTest {
 protected:
  Text() : ToolkitTest({400, 300}) {}

  static CTextView& AddText(std::u16string_view text, int width = 400, int height = 300) {
    auto& view = Root().AddView<CTextView>();
    view.GetLayer().SetSize(width, height);
    view.GetLayer().SetForegroundColour(kWhite);
    view.SetText(text);
    return view;
  }

  static int Width(std::u16string_view text) {
    return gui::MeasureText(text, {.typeface = gui::GetFontList().Find(), .text_size = 18});
  }

  // Joined by bars.
  static std::u16string LinesOf(CTextView& view) {
    std::u16string joined;
    const gui::TextBox& box = view.GetTextBox();
    for (const auto [start, end] : box.GetLines()) {
      joined.append(box.GetText().substr(start, end - start)).append(u"|");
    }
    return joined;
  }

  // Around everything on the screen that is not black.
  Rect Ink() {
    const std::vector<uint32_t> pixels = Screenshot();
    Rect ink;
    for (int i = 0; i < std::ssize(pixels); ++i) {
      if (pixels[i] << 8 != 0) ink = ink.Union(Rect::At(i % 400, i / 400, 1, 1));
    }
    return ink;
  }
};

TEST_F(Text, LinesBreakBetweenWordsAtLineFeedsAndInsideWordsThatAreTooLong) {
  const struct {
    std::u16string_view text;
    int width;
    std::u16string_view lines;
  } cases[] = {
      {u"one two three", Width(u"one two"), u"one two|three|"},
      {u"one two three", Width(u"one two") - 1, u"one|two|three|"},
      {u"one    two", Width(u"two "), u"one   |two|"},
      {u"one\r\n\ntwo\n", 400, u"one ||two||"},
      {u"mmmmmmm", Width(u"mmm"), u"mmm|mmm|m|"},
      {u"ab\U0001F600", 1, u"a|b|\U0001F600|"},
      {u"启动设置启动", Width(u"启动设置"), u"启动设置|启动|"},
      // Japanese breaks between its characters, not only at the spaces of words among them.
      {u"AB あいうえおかき", Width(u"AB あいうえ"), u"AB あいうえ|おかき|"},
      {u"モードSATAモード", Width(u"モードSA"), u"モード|SATA|モード|"},
      {u"あいう、えお", Width(u"あいう"), u"あい|う、え|お|"},
      {u"あ「いう」", Width(u"あい"), u"あ|「い|う」|"},
      {u"\x1b[1;31;40mone \\x1b[mtwo", Width(u"one two"), u"one two|"},
      {u"one", 0, u""},
  };
  for (const auto& [text, width, lines] : cases) EXPECT_EQ(LinesOf(AddText(text, width)), lines);

  CTextView& cut = AddText(u"one two", Width(u"one t") - 1);
  cut.SetWordWrap(false);
  EXPECT_EQ(LinesOf(cut), u"one t|wo|");
}

TEST_F(Text, AutosizeFitsTheLayerToTheText) {
  CTextView& view = AddText(u"", Width(u"one two") + 6, 0);
  gui::CLayer& layer = view.GetLayer();
  view.SetMargins(3, 5);
  layer.SetAutoHeight(true);
  view.SetText(u"one two three\n");
  EXPECT_EQ(layer.GetHeight(), 2 * kLineHeight + 14);

  layer.SetAutoSize(true);
  layer.SetGlow(true);
  view.SetText(u"\x1b[1;31;40mone two three");
  EXPECT_EQ(layer.GetBounds(), Rect::At(0, 0, Width(u"one two three") + 14, kLineHeight + 22));
}

TEST_F(Text, AlignmentPlacesTheBlockWithinTheLayer) {
  CTextView& view = AddText(u"HH");
  const Rect corner = Ink();
  EXPECT_LT(corner.left, 4);
  EXPECT_EQ(corner.bottom, view.GetBaseline(0));

  view.SetHorizontalAlignment(HorizontalAlignment::Centre);
  view.SetVerticalAlignment(VerticalAlignment::Middle);
  EXPECT_EQ(Ink(), corner.Moved(200 - Width(u"HH") / 2, (300 - kLineHeight) / 2));
  view.SetHorizontalAlignment(HorizontalAlignment::Right);
  view.SetVerticalAlignment(VerticalAlignment::Bottom);
  EXPECT_EQ(Ink(), corner.Moved(400 - Width(u"HH"), 300 - kLineHeight));

  // A text longer than the layer is wide keeps its beginning.
  view.SetText(std::u16string(20, u'H') + u" " + std::u16string(20, u'H'));
  EXPECT_EQ(Ink().left, corner.left + 400 - Width(std::u16string(20, u'H')));
}

TEST_F(Text, EscapesColourWhatFollowsThem) {
  constexpr platform::Colour kAnsiRed = 0xFFFF0037;
  CTextView& view = AddText(u"");
  view.SetTextSize(40);
  const Rect first_line{0, 0, 400, 50};
  const Rect second_line{0, 50, 400, 100};
  for (const std::u16string introducer : {u"\x1b[", u"\\x1b["}) {
    view.SetText(u"HIT\n" + introducer + u"1;31;40mH" + introducer + u"mI" + introducer +
                 u"1;32mT");
    EXPECT_EQ(CountPixels(first_line, kAnsiRed), 0);
    EXPECT_GT(CountPixels(first_line, kWhite), 100);
    EXPECT_EQ(CountPixels(second_line, kAnsiRed), CountPixels(first_line, kWhite));
  }
}

TEST_F(Text, ALongTextIsLaidOutWholeAndDrawnAsFarAsItFits) {
  std::u16string text;
  for (int line = 0; line < 80; ++line) text += u"H\n";
  CTextView& view = AddText(text, 400, 3 * kLineHeight);
  EXPECT_EQ(view.GetTextBox().CountLines(), 80U);
  EXPECT_EQ(Ink().bottom, view.GetBaseline(2));
  view.SetMultiLine(false);
  EXPECT_EQ(Ink().bottom, view.GetBaseline(0));
}

TEST_F(Text, TheCaretAndThePointerAgreeOnPositions) {
  CTextView& view = AddText(u"");
  view.SetMargins(10, 0);
  view.SetCaretShown(true);
  const auto caret_at = [&](int x, size_t line) {
    return Rect{10 + x, view.GetBaseline(line) - 16, 11 + x, view.GetBaseline(line)};
  };
  EXPECT_EQ(Ink(), caret_at(0, 0));
  view.SetText(u"   \n");
  view.SetCaretPosition(3);
  EXPECT_EQ(Ink(), caret_at(Width(u"   "), 0));
  view.SetCaretPosition(4);
  EXPECT_EQ(Ink(), caret_at(0, 1));

  view.SetText(u"ab\nmmm");
  const gui::TextBox& box = view.GetTextBox();
  const int m = Width(u"m");
  EXPECT_EQ(box.NearestIndexAtX(1, m + 2), 4U);
  EXPECT_EQ(box.NearestIndexAtX(1, 2 * m - 2), 5U);
  EXPECT_EQ(box.NearestIndexAtX(0, 300), 2U);
  EXPECT_EQ(box.NearestIndexAtX(1, -5), 3U);
  EXPECT_EQ(box.IndexAtX(gui::TextBox::Rounding::After, 1, m + 2), 5U);
  EXPECT_EQ(box.IndexAtX(gui::TextBox::Rounding::Before, 1, m + 2), 4U);
}

TEST_F(Text, GlowAndScaleEnlargeTheDrawing) {
  CTextView& view = AddText(u"H");
  view.SetMargins(20, 20);
  const Rect plain = Ink();
  view.SetGlowColour(kWhite);
  view.GetLayer().SetGlow(true);
  EXPECT_GT(Ink().right, plain.right + 2);
  view.GetLayer().SetGlow(false);
  view.GetLayer().SetScale(2);
  EXPECT_NEAR(Ink().bottom, 2 * plain.bottom, 2);
  EXPECT_NEAR(Ink().left, 2 * plain.left, 2);
}

TEST_F(Text, FontsStandInForEachOtherAndTheBuiltInOneForAll) {
  gui::FontList& fonts = gui::GetFontList();
  CTextView& view = AddText(u"Setup Настройка 设置 45°");
  const std::vector<uint32_t> regular = Screenshot();
  SavePicture("text_fallback");
  view.SetFont(kBoldFontFile);
  EXPECT_NE(Screenshot(), regular);
  view.SetFont(kGuiImagePackage);
  EXPECT_EQ(Screenshot(), regular);

  fonts.Clear();
  ASSERT_EQ(fonts.Add(kRegularFontFile, *PoolBuffer::CopyOf(gui::BuiltInFontData())), EFI_SUCCESS);
  EXPECT_LT(Width(u"设"), 18);
  const Bytes complete = ReadWholeFile(BuildPath("resources/bold.ttf"));
  ASSERT_EQ(fonts.Add(kBoldFontFile, *PoolBuffer::CopyOf(complete)), EFI_SUCCESS);
  EXPECT_EQ(Width(u"设"), 18);

  fonts.Clear();
  EXPECT_NE(fonts.Add(kRegularFontFile, *PoolBuffer::Allocate(100)), EFI_SUCCESS);
  view.SetText(u"Ж°");
  const std::vector<uint32_t> built_in = Screenshot();
  view.SetText(u"设置");  // Two "missing" boxes.
  EXPECT_FALSE(Ink().IsEmpty());
  EXPECT_NE(Screenshot(), built_in);
}

TEST_F(Text, TheTooltipWrapsItsTextInABorder) {
  gui::CTooltip& tooltip = gui::GetRootView().GetTooltip();
  gui::CLayer& layer = tooltip.GetLayer();
  layer.SetWidth(150);
  tooltip.GetTextView().SetTextSize(24);
  tooltip.SetText(u"HIT\nHIT");
  EXPECT_TRUE(Ink().IsEmpty());
  layer.SetVisible(true);
  EXPECT_EQ(Ink(), Rect::At(0, 0, 150, 2 * 28 + 4 + 6));
  EXPECT_EQ(tooltip.GetTextView().GetLayer().GetBounds(), Ink().Inset(3));
  EXPECT_GT(CountPixels(Ink(), kBlack), 20);
}

}  // namespace
}  // namespace tests
