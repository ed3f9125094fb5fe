#include "frontend/review/review_layout.h"

#include <algorithm>

#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

constexpr int kLineHeight = 30;
constexpr int kListFrame = 12;
constexpr size_t kFewestLines = 5;
constexpr size_t kMostLines = 12;

Layout LineDialog(ImageId icon, StringId title, StringId explanation,
                  const std::vector<std::u16string>& lines, void (*cancel)(),
                  std::initializer_list<Layout> buttons) {
  constexpr int kLeft = DialogShape::kContentLeft;
  constexpr int kTop = DialogShape::kContentTop;
  constexpr int kListOffset = 48;
  const int list_height =
      static_cast<int>(std::clamp(lines.size(), kFewestLines, kMostLines)) * kLineHeight +
      kListFrame;
  const DialogShape shape{.icon = icon, .width = 760, .content_height = kListOffset + list_height};
  const int width = shape.content_width();

  return Dialog(shape, title,
                {
                    Body().At(kLeft, kTop - 4).Width(width).Text(explanation),
                    Hairline(width).At(kLeft, kTop + 32),
                    OptionList(ReviewNode::Lines)
                        .Set({gui::PropertyId::ListAutoSize, false})
                        .Set({gui::PropertyId::FixedHeight, kLineHeight})
                        .At(kLeft, kTop + kListOffset)
                        .Size(width, list_height)
                        .Choices([lines] { return lines; }, [] { return 0; })
                        .OnCancel(cancel),
                },
                buttons)
      .OnCancel(cancel);
}

}  // namespace

Layout BuildChangeReviewPage(const std::vector<std::u16string>& lines, void (*save)(),
                             void (*cancel)()) {
  return LineDialog(ImageId::LargeSaveIcon, StringId::SaveAndReset, StringId::SaveAndResetQuestion,
                    lines, cancel,
                    {PushButton(StringId::Ok, save, ReviewNode::DefaultButton),
                     PushButton(StringId::Cancel, cancel)});
}

Layout BuildLastModifiedPage(const std::vector<std::u16string>& lines, void (*cancel)()) {
  return LineDialog(ImageId::LargeHistoryIcon, StringId::LastModifiedTitle,
                    StringId::LastModifiedHelp, lines, cancel,
                    {PushButton(StringId::Cancel, cancel, ReviewNode::DefaultButton)});
}

}  // namespace frontend
