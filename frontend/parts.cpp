/*
 * Builds the parts that the screens share, from text lines and buttons to bars and dialogs, each
 * as a Layout that the caller goes on to place and fill. Lengths are authored for a reference
 * screen and become pixels through gui::ScaledX and gui::ScaledY. The functions that measure text
 * work in pixels and convert the result back, rounded up. Captions carry a function and not a
 * string, so a text given by its id is looked up when it is read. The tooltip is one layer of the
 * root view, shared by all the parts that have a hint.
 */
#include "frontend/parts.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/front_end.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/text/font_list.h"
#include "gui/text/text_view.h"
#include "gui/text/tooltip.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/titled_button.h"
#include "platform/firmware/variables.h"
#include "protocols/setup_variable.h"

namespace frontend {
namespace {

using namespace theme;

// Between the lines of a text, in screen pixels.
constexpr int kLeading = 4;
// Has to stay within the space that a screen leaves above its page.
constexpr int kTabHeight = 36;
constexpr int kToolButtonHeight = 32;
constexpr int kListEntryHeight = 30;
// Of a button that is as wide as its title.
constexpr int kWidestTitle = 260;
constexpr int kFieldTextInset = 10;

constexpr PropertyRecord kCentredTitle[] = {
    {PropertyId::TitleHorizontalAlignment, gui::Alignment::Centre},
    {PropertyId::TitleVerticalAlignment, gui::Alignment::Centre}};

// A single line of fixed height, with its text in the middle of it; the caller gives the width.
Layout Line(NodeId id, gui::Properties style, int height) {
  return Label(id).Style(style).Height(height).Set(
      {PropertyId::TextVerticalAlignment, gui::VerticalAlignment::Middle});
}

// Lays the text out as on the screen, with size and width scaled, so the results are in pixels.
gui::TextBox Typeset(std::u16string_view text, int width, int text_size) {
  gui::TextBox box;
  box.SetFormat({.typeface = gui::GetFontList().Find(std::nullopt),
                 .text_size = ScaledTextSize(text_size),
                 .width = gui::ScaledX(width)});
  box.SetText(text);
  return box;
}

// Rounded up, so that scaling it again loses nothing.
int Authored(int pixels, int (*scale)(int)) {
  // A large sample makes the ratio that `scale` applies precise, even though it returns whole
  // pixels.
  constexpr int kSample = 1 << 16;
  // The division rounds down, and the loop then makes up the rest. At a scale of 1.5, 100 pixels
  // give 66, which scales to 99, so the result is 67. The product needs 64 bits, as it passes the
  // range of an int from 32768 pixels on.
  int length = static_cast<int>(int64_t{pixels} * kSample / scale(kSample));
  while (scale(length) < pixels) ++length;
  return length;
}

int AuthoredHeight(int pixels) { return Authored(pixels, gui::ScaledY); }

// One pixel on every screen.
Layout Rule(PropertyId thin_side) {
  Layout rule = Image().Background(kHairline);
  // Put directly into the node as pixels; the setters for size take authored lengths, which would
  // be scaled.
  rule.node().properties.emplace_back(thin_side, 1);
  return rule;
}

Layout Field(LayoutType type, NodeId id) {
  return Layout(type, id)
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kFieldColours)
      .Size(kFieldWidth, kFieldHeight)
      .Set({PropertyId::TextX, kFieldTextInset})
      .Set({PropertyId::TextVerticalAlignment, gui::VerticalAlignment::Middle});
}

void ShowTooltip(StringId hint) {
  constexpr int kBelowCursor = 32;
  constexpr int kClearance = 10;
  gui::CRootView& root = gui::GetRootView();
  gui::CTooltip& tooltip = root.GetTooltip();
  gui::CLayer& layer = tooltip.GetLayer();
  const std::u16string text = engine::GetEngineString(hint);
  layer.SetFillColour(kText);
  // Set before the position, which depends on the layer's width.
  layer.SetWidth(gui::ScaledX(TextWidth(text, kSmallSize)) + kClearance);
  tooltip.SetText(text);

  const gui::CLayer& cursor = root.GetCursorLayer();
  // Keeps the whole hint on the screen near the right edge. With a screen 1024 wide and a hint of
  // 200, the limit is 1024 - 200 - 10 = 814, so a cursor at 900 gets its hint at 814.
  const int rightmost = root.GetScreenLayer().GetWidth() - layer.GetWidth() - kClearance;
  layer.SetPosition(std::min(cursor.GetX(), rightmost), cursor.GetY() + kBelowCursor);
  layer.SetVisible(true);
  layer.BringToFront();
}

bool IsLogoWanted() {
  const auto setup = platform::ReadRecordVariable<SetupVariable>();
  // If the setup variable cannot be read, the logo is shown.
  return !setup || setup->hide_setup_logo == 0;
}

Layout Clock(std::function<void()> on_activate) {
  Layout clock = Layout(LayoutType::ClockPanel)
                     .Style(kControlBox)
                     .Style(kControlText)
                     .Style(kQuietColours)
                     .Set({PropertyId::TextSize, 26})
                     .Set({PropertyId::MarginX, kGap})
                     .Set({PropertyId::TextColourSelected, kSecondaryText})
                     .Focusable(on_activate != nullptr);
  if (on_activate) clock.Icon(ImageId::CalendarIcon).OnActivate(std::move(on_activate));
  return clock;
}

}  // namespace

// Looks the string up at each call, so the caption follows a change of language. The constructor
// below keeps its text as it was given.
Caption::Caption(StringId text) : text_([text] { return engine::GetEngineString(text); }) {}
Caption::Caption(std::u16string text) : text_([fixed = std::move(text)] { return fixed; }) {}

Layout Title(NodeId id) { return Line(id, kTitleText, 36); }
Layout Heading(NodeId id) { return Line(id, kHeadingText, 28); }
Layout Body(NodeId id) { return Line(id, kBodyText, 24); }
Layout Small(NodeId id) { return Line(id, kHelpText, 20); }
// Unlike the lines above it has no height of its own; ParagraphHeight() tells how much a text
// needs.
Layout Paragraph(NodeId id) { return Label(id).Style(kBodyText); }

constexpr PropertyRecord kAlignCentre{PropertyId::TextHorizontalAlignment,
                                      gui::HorizontalAlignment::Centre};
constexpr PropertyRecord kAlignRight{PropertyId::TextHorizontalAlignment,
                                     gui::HorizontalAlignment::Right};

int ParagraphHeight(std::u16string_view text, int width, int text_size) {
  const int lines = static_cast<int>(Typeset(text, width, text_size).CountLines());
  // Leading goes after each line and once more before the first. Three lines of 16 pixels need 3 *
  // (16 + 4) + 4 = 64 pixels, which are then converted to an authored height.
  return AuthoredHeight(lines * (ScaledTextSize(text_size) + kLeading) + kLeading);
}

int TextWidth(std::u16string_view text, int text_size) {
  // The extra pixel makes a box of this width wider than the text and not just equal to it, which
  // is also what KeepEnd() asks for.
  return Authored(Typeset(text, gui::kReferenceWidth, text_size).GetTextWidth() + 1, gui::ScaledX);
}

// Shortens a text from the front, so that its end stays readable after the three dots. A text that
// fits is returned unchanged.
std::u16string KeepEnd(std::u16string_view text, int width, int text_size) {
  constexpr std::u16string_view kCut = u"...";
  const int room = gui::ScaledX(width);
  const auto fits = [&](std::u16string_view shown) {
    return Typeset(shown, gui::kReferenceWidth, text_size).GetTextWidth() < room;
  };
  if (fits(text)) return std::u16string(text);
  const auto shortened = [&](size_t start) {
    // A surrogate pair stays whole: the cut never starts on its second half.
    constexpr char16_t kSurrogateHalf = 0xFC00;
    constexpr char16_t kLowSurrogate = 0xDC00;
    // Moving the cut on by one drops the second half together with the first.
    if (start < text.size() && (text[start] & kSurrogateHalf) == kLowSurrogate) ++start;
    return std::u16string(kCut) + std::u16string(text.substr(start));
  };
  // The fewest characters dropped; more dropped never makes the text wider.
  size_t low = 1;
  // Dropping everything leaves the dots alone. That case is not measured, so the dots are returned
  // even where they do not fit.
  size_t high = text.size();
  while (low < high) {
    // Say eight characters fit once 4 are dropped. The search tries 4, which fits, then 2 and 3,
    // which do not, and ends with low = high = 4: the dots and the last four characters.
    const size_t middle = low + (high - low) / 2;
    if (fits(shortened(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return shortened(low);
}

Layout Card(NodeId id) { return Group(id).Style(kCard); }

// Only the icon and heading are placed here. The caller adds the content below them, from
// kCardContentTop down.
Layout TitledCard(ImageId icon, const Caption& heading, int width, int height, NodeId id) {
  constexpr int kHeadingLeft = kPadding + kIconSize + kGap;
  return Card(id)
      .Size(width, height)
      .Holding({
          SmallIcon(icon).At(kPadding, 14),
          Heading()
              .Set({PropertyId::TextSize, kBodySize})
              .At(kHeadingLeft, 2)
              .Size(width - kHeadingLeft - kGap, 44)
              .Text(heading.function()),
      });
}

Layout Well(NodeId id) { return Group(id).Style(kWell); }
Layout Hairline(int width) { return Rule(PropertyId::Height).Width(width); }
Layout VerticalHairline(int height) { return Rule(PropertyId::Width).Height(height); }
Layout SmallIcon(ImageId icon, NodeId id) { return Image(id).Square(kIconSize).Picture(icon); }
Layout LargeIcon(ImageId icon, NodeId id) { return Image(id).Square(kLargeIconSize).Picture(icon); }

// Has a fixed size whatever its title, which lets Dialog() space its buttons evenly.
Layout PushButton(const Caption& text, std::function<void()> on_activate, NodeId id) {
  return Button(id)
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kPushButtonColours)
      .Size(kButtonWidth, kButtonHeight)
      .Style(kCentredTitle)
      .Text(text.function())
      .OnActivate(std::move(on_activate));
}

// The width given here is the most a title may have; the button then shrinks to what its title
// needs.
Layout ToolButton(ImageId icon, const Caption& text, std::function<void()> on_activate, NodeId id) {
  Layout button = Button(id)
                      .Style(kControlBox)
                      .Style(kControlText)
                      .Style(kQuietColours)
                      .Set({PropertyId::TextSize, kSmallSize})
                      .Size(kWidestTitle, kToolButtonHeight)
                      .Set({PropertyId::MarginX, 6})
                      .Set({PropertyId::SpacingX, kGap})
                      .Set({PropertyId::IconSize, kIconSize})
                      .Set({PropertyId::IconPlacement, gui::IconPlacement::Left})
                      .Set({PropertyId::TitleAreaAutoSize, true})
                      .Icon(icon)
                      .Text(text.function());
  // A null handler is left unset, so that the caller can add one that needs the finished button.
  if (on_activate) button.OnActivate(std::move(on_activate));
  return button;
}

Layout ButtonBar(NodeId id) {
  return Layout(LayoutType::HorizontalList, id)
      .Height(kToolButtonHeight)
      .Set({PropertyId::ListSpacing, 4});
}

// The colours set one by one follow the styles, because they replace some of what kQuietColours
// sets. Moving them before it would lose the accent of the focused tab.
Layout Tab(NodeId id) {
  return Button(id)
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kQuietColours)
      .Set({PropertyId::Font, kBoldFontFile})
      .Set({PropertyId::TextColour, kSecondaryText})
      .Set({PropertyId::TextColourSelected, kTextOnAccent})
      .Set({PropertyId::TextColourFocused, kTextOnAccent})
      .Set({PropertyId::TextColourHoverFocused, kTextOnAccent})
      .Set({PropertyId::FillColourFocused, kAccent})
      .Set({PropertyId::FillColourHoverFocused, kBrightAccent})
      // Tells the focused tab from the one that is only selected.
      .Set({PropertyId::OutlineColourFocused, kText})
      .Set({PropertyId::OutlineColourHoverFocused, kText})
      .Size(kWidestTitle, kTabHeight)
      .Set({PropertyId::MarginX, kPadding})
      .Set({PropertyId::TitleAreaAutoSize, true})
      .Set({PropertyId::TitleVerticalAlignment, gui::Alignment::Centre});
}

// A tab is activated as soon as it gets the focus, so moving along the strip needs no further key.
Layout TabStrip(NodeId id) {
  return Layout(LayoutType::HorizontalList, id)
      .Height(kTabHeight)
      .Set({PropertyId::ListSpacing, 4})
      .Set({PropertyId::FocusMarkTracking, true})
      .Set({PropertyId::ActivateItemOnFocus, true});
}

Layout EditBox(NodeId id) { return Field(LayoutType::EditBox, id); }

Layout ComboBox(NodeId id) {
  return Field(LayoutType::ComboBox, id)
      .Style(kListEntryColours)
      .Set({PropertyId::FixedHeight, kListEntryHeight})
      .Set({PropertyId::DropButtonWidth, 28})
      .Set({PropertyId::DropDownFill, kRaised})
      .Set({PropertyId::DropDownOutline, kAccent});
}

// The text keeps its quiet colour under the focus, so that only the selected option stands out.
Layout Switch(NodeId id) {
  return Field(LayoutType::TwoOptionSelector, id)
      .Width(120)
      .Set({PropertyId::KnobColour, kDeepAccent})
      .Set({PropertyId::TextColour, kSecondaryText})
      .Set({PropertyId::TextColourFocused, kSecondaryText})
      .Set({PropertyId::TextColourSelected, kText});
}

// The list does not size itself to its entries; callers give it the height from
// OptionListHeight().
Layout OptionList(NodeId id) {
  return Field(LayoutType::OptionList, id)
      .Style(kListEntryColours)
      .Set({PropertyId::FixedHeight, kListEntryHeight})
      .Set({PropertyId::ListAutoSize, false});
}

// Shows at most ten entries at a time. With no scaling, 3 entries need 3 * 30 + 8 = 98 and 25 need
// 10 * 30 + 8 = 308.
int OptionListHeight(size_t entries) {
  constexpr size_t kMostAtATime = 10;
  constexpr int kFrame = 4;
  const int rows = static_cast<int>(std::min(entries, kMostAtATime));
  // One row is scaled first and then multiplied, so the rounding of each row is counted; scaling
  // the sum could come out a few pixels short.
  return AuthoredHeight(rows * gui::ScaledY(kListEntryHeight) + 2 * kFrame);
}

Layout ProgressBar(NodeId id) {
  return Layout(LayoutType::ValueBar, id)
      .Height(12)
      .Set({PropertyId::CornerRadius, kControlRadius})
      .Background(kField)
      .Set({PropertyId::BarColour, kAccent});
}

Layout SettingRow(NodeId id) {
  return Row(id)
      .Style(kQuietColours)
      .Set({PropertyId::BoxInset, 1})
      .Set({PropertyId::CornerRadius, kControlRadius})
      .Height(kRowHeight)
      .Set({PropertyId::StartX, 12})
      .Set({PropertyId::StartY, (kRowHeight - kFieldHeight) / 2})
      .Set({PropertyId::SpacingX, kGap});
}

Layout RowLink(NodeId id) {
  return Button(id)
      .Style(kControlText)
      .Height(kFieldHeight)
      .Set({PropertyId::TitleHorizontalAlignment, gui::Alignment::Start})
      .Set({PropertyId::TitleVerticalAlignment, gui::Alignment::Centre});
}

Layout WithTooltip(Layout button, StringId hint) {
  // The hint's text is looked up when the pointer enters, so it is in the language of that moment.
  return button.OnHover([hint](bool entered) { entered ? ShowTooltip(hint) : HideTooltip(); });
}

Layout Screen(NodeId id) { return Page(id).Background(kBackdrop); }

Layout TopBar(const Caption& title, std::function<void()> on_clock) {
  const bool logo = IsLogoWanted();
  // The title moves left into the logo's place when there is none. Its width shrinks by the same
  // offset, so it ends at 800 either way, 20 before the clock.
  const int title_left = logo ? 168 : kMargin;
  return Group()
      .Size(gui::kReferenceWidth, kTopBarHeight)
      .Holding({
          Image().Size(gui::kReferenceWidth, kTopBarHeight).Picture(ImageId::TopBar),
          Image().At(kPadding, 12).Proportional(116, 32).Picture(ImageId::Logo).OnlyIf(logo),
          VerticalHairline(24).At(150, 16).OnlyIf(logo),
          Heading().At(title_left, 14).Width(800 - title_left).Text(title.function()),
          Clock(std::move(on_clock)).At(820, 6).Size(188, 44),
      });
}

Layout BottomBar(std::initializer_list<Layout> buttons) {
  // The version line is the same in every language, and needs some 250 pixels. The buttons have
  // the rest: the longest translations of the dashboard's four need almost all of it, and a button
  // that the row cannot place beside the others would go to a second line, out of sight.
  constexpr int kVersionWidth = 264;
  // The row of buttons starts where the version line ends and runs to the right edge of the
  // screen.
  constexpr int kButtonsLeft = kPadding + kVersionWidth;
  return Group()
      .At(0, kBottomBarTop)
      .Size(gui::kReferenceWidth, kBottomBarHeight + 1)
      .Background(kPanel)
      .Holding({
          Hairline(gui::kReferenceWidth),
          Small().At(kPadding, 12).Width(kVersionWidth).Text(StringId::VersionLine),
          Row(PartNode::BottomBarButtons)
              .At(kButtonsLeft, 6)
              .Size(gui::kReferenceWidth - kButtonsLeft, kToolButtonHeight)
              .Set({PropertyId::RowMode, gui::RowMode::ArrowsFromEnd})
              .Holding(buttons),
      });
}

// Puts a centred card with icon, title, content and a row of buttons on a popup that covers the
// screen. The content is placed relative to the card, so callers start it at kContentLeft and
// kContentTop.
Layout Dialog(const DialogShape& shape, const Caption& title, std::initializer_list<Layout> content,
              std::initializer_list<Layout> buttons) {
  constexpr int kTitleLeft = kMargin + kLargeIconSize + 12;
  constexpr int kButtonPitch = kButtonWidth + 12;
  // Buttons that are not wanted must not count, or the row and the footer would be sized for them
  // too.
  const auto button_count = static_cast<int>(
      std::count_if(buttons.begin(), buttons.end(), [](const Layout& b) { return b.wanted(); }));
  // Without buttons the footer gives way to a plain margin.
  const int height = DialogShape::kContentTop + shape.content_height +
                     (button_count > 0 ? DialogShape::kFooterHeight : kMargin);

  Layout card =
      Layout(LayoutType::PopupContainer)
          .Style(kCard)
          .Set({PropertyId::OutlineColour, kControlEdge})
          .At((gui::kReferenceWidth - shape.width) / 2, (gui::kReferenceHeight - height) / 2)
          .Size(shape.width, height)
          .Holding({
              LargeIcon(shape.icon).At(kMargin, kMargin),
              Heading()
                  .At(kTitleLeft, 12)
                  .Size(shape.width - kTitleLeft - kMargin, 52)
                  .Text(title.function()),
          })
          .Holding(content);
  // Aligns the row to the right: with two buttons the first starts one pitch further left, and the
  // second ends exactly kMargin before the card's edge.
  int x = shape.width - kMargin - kButtonWidth - (button_count - 1) * kButtonPitch;
  // A copy, because the elements of an initializer list are const and At() changes the layout.
  for (Layout button : buttons) {
    if (!button.wanted()) continue;
    card.Add(button.At(x, height - kMargin - kButtonHeight));
    x += kButtonPitch;
  }
  // Cancelling closes the dialog unless the caller sets another handler on the result.
  return Popup().Background(kScrim).OnCancel(ClosePage).Add(card);
}

}  // namespace frontend
