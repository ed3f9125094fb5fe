#include "textui/popups/message_box.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

constexpr size_t kMaxBoxWidth = 45;
constexpr size_t kMaxLabelColumns = 10;
// The frame and one blank line or column on each side of the message.
constexpr size_t kPadding = 4;
// The separator and the buttons.
constexpr size_t kButtonRows = 2;
constexpr size_t kFullPercent = 100;

uint8_t AttributeOf(BoxStyle style) {
  switch (static_cast<BoxStyle>(static_cast<uint8_t>(style))) {
    case BoxStyle::Light:
      return EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE;
    case BoxStyle::Green:
      return EFI_BACKGROUND_GREEN | EFI_WHITE;
    case BoxStyle::Alert:
    case BoxStyle::Critical:
      return EFI_BACKGROUND_RED | EFI_WHITE;
    case BoxStyle::Grey:
    case BoxStyle::GreyNotice:
      return EFI_BACKGROUND_LIGHTGRAY | EFI_WHITE;
    default:
      return EFI_BACKGROUND_BLUE | EFI_WHITE;
  }
}

// The percentage that one block stands for: a step that divides the bar nearly evenly.
size_t PercentPerBlock(size_t bar_width) {
  size_t blocks = std::max<size_t>(bar_width, 1);
  while (100 % blocks != 0 && 99 % blocks != 0 && 98 % blocks != 0) --blocks;
  return kFullPercent / blocks;
}

bool OverGraphicalSetup() { return engine::State().post_state == PostState::GraphicalSetup; }

}  // namespace

MessageBox::MessageBox(const MessageBoxContent& content) : buttons_(ButtonsOf(content.type)) {
  if (buttons_ > BoxType::Progress) buttons_ = BoxType::Ok;
  const uint8_t colours = AttributeOf(content.style);
  SetColours(ForegroundOf(colours), BackgroundOf(colours));
  title_ = content.title;
  legend_ = content.legend;
  memo_.SetText(content.message);
  memo_.SetColours(foreground_, background_);
  memo_.SetJustification(JustificationOf(content.type));
  LoadLabels(content.buttons);
  ChooseSize(content.message);

  if (OverGraphicalSetup()) SaveScreenBelow();
  if (engine::State().post_state == PostState::Booting) {
    ClearGraphicsScreen();
    ClearScreen();
  }
}

MessageBox::~MessageBox() {
  if (saved_screen_ && !OverGraphicalSetup()) saved_screen_.reset();
}

void MessageBox::LoadLabels(std::span<const EFI_STRING_ID> custom) {
  using engine::GetEngineString;
  switch (buttons_) {
    case BoxType::Ok:
      labels_ = {GetEngineString(StringId::Ok)};
      break;
    case BoxType::OkCancel:
      labels_ = {GetEngineString(StringId::Ok), GetEngineString(StringId::Cancel)};
      break;
    case BoxType::YesNo:
      labels_ = {GetEngineString(StringId::Yes), GetEngineString(StringId::No)};
      break;
    case BoxType::Custom:
      // A missing label ends the row, but the others keep their slots.
      labels_.resize(custom.size());
      for (size_t i = 0; i < custom.size(); ++i) {
        auto label = engine::GetHiiString(engine::OwnStrings(), custom[i]);
        if (!label) break;
        labels_[i] = std::move(*label);
      }
      break;
    default:
      break;
  }
}

void MessageBox::ChooseSize(std::u16string_view message) {
  size_t width =
      std::max(engine::WidestLineColumns(message), TextColumns(title_.value_or(u""))) + kPadding;
  if (TextColumns(legend_) > width) width = TextColumns(legend_) + 2 * kPadding;
  rect_.width = std::min(width, kMaxBoxWidth);
  while (rect_.width < kMaxBoxWidth && !LabelsFit()) ++rect_.width;

  const size_t other_rows = buttons_ == BoxType::NoButtons ? kPadding : kPadding + kButtonRows;
  memo_.SetSize(rect_.width - 2, 0);
  const size_t lines =
      std::min(memo_.GetHeight(nullptr).value_or(0), SaturatingSub(ScreenRows(), other_rows + 2));
  memo_.SetSize(rect_.width - 2, lines + 1);
  rect_.height = lines + other_rows;
}

// The standard buttons stand at fixed fractions of the width, where in a narrow box they would
// run into each other or the frame.
bool MessageBox::LabelsFit() const {
  if (buttons_ == BoxType::Custom) return true;
  size_t next_free = 1;
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (LabelColumn(i) < next_free) return false;
    next_free = LabelColumn(i) + TextColumns(ShownLabel(i)) + 1;
  }
  return next_free <= rect_.width;
}

size_t MessageBox::LabelColumn(size_t index) const {
  if (buttons_ == BoxType::Ok) return rect_.width / 2;
  if (buttons_ != BoxType::Custom) return SaturatingSub((index + 1) * (rect_.width / 3), 2);
  const size_t slot = rect_.width / labels_.size();
  return index * slot + (slot - TextColumns(ShownLabel(index))) / 2;
}

std::u16string_view MessageBox::ShownLabel(size_t index) const {
  const bool in_slots = buttons_ == BoxType::Custom;
  return CutToColumns(labels_[index], in_slots ? rect_.width / labels_.size() : kMaxLabelColumns);
}

void MessageBox::SetProgress(uint64_t percent) {
  percent_ = std::min<uint64_t>(percent, kFullPercent);
}

EFI_STATUS MessageBox::Draw() {
  TRY(PopupWindow::Draw());
  const size_t bottom_row = rect_.bottom() - 1;
  if (buttons_ == BoxType::NoButtons) {
    if (!legend_.empty()) DrawLegendLine(legend_, bottom_row);
  } else {
    DrawRule(rect_, bottom_row - 2, BOXDRAW_VERTICAL_RIGHT, BOXDRAW_VERTICAL_LEFT);
    if (buttons_ == BoxType::Progress) DrawProgressBar(bottom_row - 1);
    DrawButtons(bottom_row - 1);
  }
  memo_.SetPosition(rect_.left + 1, rect_.top + 2);
  memo_.Draw();
  FlushDirtyLines();
  return EFI_SUCCESS;
}

void MessageBox::DrawButtons(size_t row) const {
  for (size_t i = 0; i < labels_.size(); ++i) {
    DrawTextAt(rect_.left + LabelColumn(i), row, ShownLabel(i),
               i == selected_ ? kHighlightAttribute : attribute());
  }
}

void MessageBox::DrawProgressBar(size_t row) const {
  const size_t bar_width = SaturatingSub(rect_.width, 2);
  const size_t step = PercentPerBlock(bar_width);
  const size_t blocks =
      percent_ == kFullPercent ? bar_width : std::min((percent_ + step - 1) / step, bar_width);
  const size_t left = rect_.left + 1;
  DrawRepeated(left, row, blocks, BLOCKELEMENT_FULL_BLOCK, background_ | EFI_CYAN);
  // Both stand on frame lines, set off by a blank on either side as a title is.
  DrawTextAligned(left, left + bar_width, row - 1, Justification::Centre,
                  platform::WideSPrint(u" %d%% ", percent_), attribute());
  if (!legend_.empty()) DrawLegendLine(legend_, row + 1);
}

EFI_STATUS MessageBox::HandleAction(InputAction& action) {
  if (action.kind != ActionKind::Key) return EFI_UNSUPPORTED;
  switch (action.Code()) {
    case EngineAction::Left:
      if (selected_ > 0) --selected_;
      return Draw();
    case EngineAction::Right:
      if (selected_ + 1U < labels_.size()) ++selected_;
      return Draw();
    case EngineAction::Enter:
      if (buttons_ != BoxType::NoButtons) choice_ = selected_;
      return EFI_SUCCESS;
    case EngineAction::Escape:
      choice_ = kChoiceCancel;
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}

}  // namespace textui
