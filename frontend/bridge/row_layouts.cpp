#include "frontend/bridge/row_layouts.h"

#include "frontend/parts.h"
#include "frontend/theme.h"
#include "generated/image_ids.h"
#include "gui/widgets/titled_button.h"

namespace frontend {
namespace {

using namespace theme;  // NOLINT(google-build-using-namespace): this file is all about the look.

// Between the edges of the page and its rows, and between those of a row and its content.
constexpr int kListInset = 8;
constexpr int kRowInset = 12;
constexpr int kAnswerWidth = 300;
constexpr int kLiveValueWidth = 72;
constexpr int kTextHeight = 24;

constexpr PropertyRecord kMomentEditor[] = {{PropertyId::TextX, 10},
                                            {PropertyId::BoxGlow, false},
                                            {PropertyId::BoxInset, 1},
                                            {PropertyId::CornerRadius, kControlRadius},
                                            {PropertyId::FillColour, kRaised},
                                            {PropertyId::FillColourHover, kHoverFill},
                                            {PropertyId::BackgroundFocused, kDeepAccent},
                                            {PropertyId::SpacingX, 6},
                                            {PropertyId::SpacingY, 4},
                                            {PropertyId::FieldWidth, (kAnswerWidth - 2 * 6) / 3},
                                            {PropertyId::FieldHeight, 28}};

int ContentWidth(int page_width) { return page_width - 2 * (kListInset + kRowInset); }

// A row grows with a text that needs several lines.
Layout Line(NodeId id, int page_width) {
  return SettingRow(id).Width(page_width - 2 * kListInset).Set({PropertyId::AutoHeight, true});
}

Layout Wrapping(NodeId id, int width, int least_height) {
  return Body(id)
      .Size(width, least_height)
      .Set({PropertyId::AutoHeight, true})
      .Set({PropertyId::FixedHeight, least_height});
}

Layout Link(int width) {
  return RowLink(RowNode::Prompt).Width(width).Set({PropertyId::AutoHeight, true});
}

Layout Editor(RowShape shape) {
  switch (shape) {
    case RowShape::Choice:
      return ComboBox(RowNode::Answer).Width(kAnswerWidth);
    case RowShape::Switch:
      return Switch(RowNode::Answer);
    case RowShape::Edit:
      return EditBox(RowNode::Answer).Width(kAnswerWidth).Set({PropertyId::CommitOnChange, true});
    default:
      return Layout(shape == RowShape::Date ? LayoutType::DateControl : LayoutType::TimeControl,
                    RowNode::Answer)
          .Style(kControlText)
          .Style(kMomentEditor)
          .Size(kAnswerWidth, kFieldHeight);
  }
}

Layout QuestionRow(Layout row, RowShape shape, int width, int live_values) {
  const int prompt_width = width - kAnswerWidth - kGap - live_values * (kLiveValueWidth + kGap);
  row.Add(Wrapping(RowNode::Prompt, prompt_width, kFieldHeight));
  for (int column = 0; column < live_values; ++column) {
    row.Add(Body(NodeId(RowNode::LiveValue)[column])
                .Size(kLiveValueWidth, kFieldHeight)
                .Set(kAlignCentre)
                .TextColour(kHighlight));
  }
  return row.Add(Editor(shape));
}

Layout TextRow(Layout row, int width, int text_size) {
  const PropertyRecord size{PropertyId::TextSize, text_size};
  return row.Holding({
      Wrapping(RowNode::Prompt, width - kAnswerWidth - kGap, kTextHeight)
          .Set(size)
          .TextColour(kSecondaryText),
      Wrapping(RowNode::Answer, kAnswerWidth, kTextHeight).Set(size),
  });
}

}  // namespace

Layout PageLayout(int width, int height) {
  return Group()
      .Size(width, height)
      .Add(Layout(LayoutType::VerticalList, RowNode::List)
               .At(kListInset, kListInset)
               .Size(width - 2 * kListInset, height - 2 * kListInset));
}

Layout RowLayout(RowShape shape, int width, int live_values) {
  Layout row = Line(RowNode::Control, width);
  const int content = ContentWidth(width);
  switch (shape) {
    case RowShape::Heading:
      return row.Add(Wrapping(RowNode::Prompt, content, kTextHeight)
                         .Set({PropertyId::Font, kBoldFontFile})
                         .TextColour(kAccent));
    case RowShape::Gap:
      return row.Add(Label().Size(content, 2));
    case RowShape::Separator:
      return row.Add(Layout(LayoutType::Separator)
                         .Size(content, 5)
                         .TextColour(kHairline)
                         .Set({PropertyId::LineThickness, 1}));
    case RowShape::Text:
      return TextRow(row, content, kBodySize);
    case RowShape::SmallText:
      return TextRow(row, content, kSmallSize);
    case RowShape::PromptOnly:
      return row.Add(Wrapping(RowNode::Prompt, content, kTextHeight).TextColour(kDisabledText));
    case RowShape::Link:
      return row.Add(Link(content)
                         .Icon(ImageId::SubmenuMarker)
                         .Set({PropertyId::IconSize, kIconSize})
                         .Set({PropertyId::IconPlacement, gui::IconPlacement::Left})
                         .Set({PropertyId::SpacingX, kGap}));
    case RowShape::Action:
      return row.Add(Link(content));
    default:
      return QuestionRow(row, shape, content, live_values);
  }
}

Layout BackRowLayout(int width, std::function<std::u16string()> path,
                     std::function<void()> go_back) {
  return Line(RowNode::Back, width)
      .Add(Link(ContentWidth(width))
               .Set({PropertyId::Font, kBoldFontFile})
               .Icon(ImageId::BackIcon)
               .Set({PropertyId::IconSize, kIconSize})
               .Set({PropertyId::IconPlacement, gui::IconPlacement::Left})
               .Set({PropertyId::SpacingX, kGap})
               .Text(std::move(path))
               .OnActivate(std::move(go_back)));
}

}  // namespace frontend
