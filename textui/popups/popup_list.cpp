#include "textui/popups/popup_list.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/model/form_strings.h"
#include "engine/model/options.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

// The frame and a blank on each side of an entry.
constexpr size_t kTextMargin = 4;
// The screen rows that a list leaves for its title and legend boxes.
constexpr size_t kReservedRows = 10;

}  // namespace

EFI_STATUS PopupList::Initialize(const engine::ControlRecord& record) {
  TRY(PopupWindow::Initialize(record));
  const engine::OptionList list = engine::GetOptionList(record);
  strings_ = list.handle;
  items_.clear();
  for (const auto& option : list.options) items_.push_back({.string_id = option.text});
  shown_count_ = items_.size();
  SetListTitle(record.handle, record.prompt);
  FinishListSetup();
  return EFI_SUCCESS;
}

void PopupList::SetOptionTexts(std::span<const EFI_STRING_ID> texts) {
  items_.clear();
  for (const EFI_STRING_ID text : texts) items_.push_back({.string_id = text});
  shown_count_ = items_.size();
  Select(selected_);
}

void PopupList::SetItems(EFI_HII_HANDLE strings, std::vector<PostMenuItem> items) {
  style_ = Style::Boxed;
  strings_ = strings;
  items_ = std::move(items);
  shown_count_ =
      static_cast<size_t>(std::find_if(items_.begin(), items_.end(), IsHidden) - items_.begin());
  if (saved_screen_) {
    ActiveScreen() = *saved_screen_;
    MarkAllLinesDirty();
  }
  FinishListSetup();
}

void PopupList::SetListTitle(EFI_HII_HANDLE strings, EFI_STRING_ID id) {
  title_ = engine::GetHiiString(strings, id);
  const size_t limit = SaturatingSub(ScreenColumns(), 9);
  if (title_ && title_->size() > limit) title_->resize(limit);
}

void PopupList::FinishListSetup() {
  size_t width = 0;
  for (size_t i = 0; i < shown_count_; ++i) {
    if (IsSeparator(i)) continue;
    width = std::max(width, engine::GetStringColumns(strings_, items_[i].string_id));
  }
  width = std::min(width, SaturatingSub(ScreenColumns(), 6));
  if (title_) width = std::max(width, TextColumns(*title_) + 7);
  if (!legend_.empty()) width = std::max(width, engine::WidestLineColumns(legend_) + 4);
  SetSize(width + kTextMargin, shown_count_ + 2);

  const size_t max_height = std::max<size_t>(SaturatingSub(ScreenRows(), kReservedRows), 3);
  if (rect_.height > max_height) SetSize(rect_.width + 1, max_height);
  selected_ = 0;
  first_visible_ = 0;
  SaveScreenBelow();
}

bool PopupList::IsSeparator(size_t index) const {
  return IsMenu() && items_[index].string_id == PostMenuItem::kSeparator;
}

bool PopupList::CanSelect(size_t index) const {
  return index < shown_count_ && !IsSeparator(index) &&
         items_[index].kind != MenuItemKind::Disabled;
}

size_t PopupList::VisibleRows() const { return SaturatingSub(rect_.height, 2); }

void PopupList::Select(size_t index) {
  selected_ = static_cast<uint16_t>(std::min(index, SaturatingSub(items_.size(), 1)));
}

EFI_STATUS PopupList::Draw() {
  TRY(PopupWindow::Draw());
  const bool scroll_bar = shown_count_ > VisibleRows();
  ScrollToSelection();
  for (size_t i = 0; i < std::min(shown_count_, VisibleRows()); ++i) {
    DrawEntry(first_visible_ + i, rect_.top + 1 + i, scroll_bar);
  }
  if (scroll_bar) DrawScrollBar();
  return EFI_SUCCESS;
}

// A step past the last row scrolls by one; a jump brings the selection to the top, if a full page
// follows it.
void PopupList::ScrollToSelection() {
  const size_t last_page = SaturatingSub(shown_count_, VisibleRows());
  const size_t end = first_visible_ + VisibleRows();
  if (selected_ < first_visible_ || (selected_ > end && selected_ <= last_page)) {
    first_visible_ = selected_;
  } else if (selected_ >= end) {
    first_visible_ = selected_ + 1 - VisibleRows();
  }
  first_visible_ = std::min(first_visible_, last_page);
}

void PopupList::DrawEntry(size_t index, size_t row, bool scroll_bar) const {
  if (IsSeparator(index)) {
    DrawRule(rect_, row, BOXDRAW_VERTICAL_RIGHT,
             scroll_bar ? BOXDRAW_VERTICAL : BOXDRAW_VERTICAL_LEFT);
    return;
  }
  const PostMenuItem& item = items_[index];
  uint8_t colours = index == selected_ ? kHighlightAttribute : attribute();
  if (item.kind == MenuItemKind::Disabled) colours = background_ | EFI_LIGHTGRAY;
  const auto text = engine::GetHiiString(strings_, item.string_id).value_or(u"");
  const size_t room = SaturatingSub(rect_.width, scroll_bar ? kTextMargin + 1 : kTextMargin);
  DrawTextAt(rect_.left + 2, row, CutToColumns(text, room), colours);
}

void PopupList::DrawScrollBar() const {
  const size_t rows = VisibleRows();
  const size_t thumb_begin = rows * first_visible_ / shown_count_ + 1;
  const size_t thumb_end = rows * (first_visible_ + rows - 1) / shown_count_ + 1;
  for (size_t i = 0; i < rows; ++i) {
    char16_t cell =
        i >= thumb_begin && i < thumb_end ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE;
    if (i == 0) cell = GEOMETRICSHAPE_UP_TRIANGLE;
    if (i == rows - 1) cell = GEOMETRICSHAPE_DOWN_TRIANGLE;
    DrawRepeated(rect_.right() - 2, rect_.top + 1 + i, 1, cell, attribute());
  }
}

EFI_STATUS PopupList::HandleAction(InputAction& action) {
  if (action.kind != ActionKind::Key) return EFI_UNSUPPORTED;
  const size_t page = IsMenu() ? 0 : SaturatingSub(VisibleRows(), 1);
  switch (action.Code()) {
    case EngineAction::Up:
      Step(Direction::Up);
      break;
    case EngineAction::Down:
      Step(Direction::Down);
      break;
    case EngineAction::PageUp:
      Select(SaturatingSub(selected_, page));
      break;
    case EngineAction::PageDown:
      Select(selected_ + page);
      break;
    case EngineAction::Enter:
      if (CanSelect(selected_)) Report(&selected_);
      break;
    case EngineAction::Escape:
      Report(nullptr);
      break;
    default:
      TakeHotKey(action);
  }
  return EFI_SUCCESS;
}

void PopupList::Step(Direction direction) {
  if (shown_count_ == 0) return;
  const bool down = direction == Direction::Down;
  // From a hidden entry, Down leads to the first and Up to the last.
  size_t index = std::min<size_t>(selected_, down ? shown_count_ - 1 : shown_count_);
  for (size_t tried = 0; tried < shown_count_; ++tried) {
    index = (index + (down ? 1 : shown_count_ - 1)) % shown_count_;
    if (CanSelect(index)) return Select(index);
  }
}

void PopupList::TakeHotKey(const InputAction& action) {
  for (size_t offset = 0; offset < items_.size(); ++offset) {
    auto index = static_cast<uint16_t>((selected_ + offset) % items_.size());
    if (!action.Matches(items_[index].hot_key)) continue;
    if (items_[index].kind == MenuItemKind::Hidden) return Report(&index);
    if (CanSelect(index)) {
      Select(index);
      return Report(&selected_);
    }
  }
}

void PopupList::Report(uint16_t* chosen) {
  if (callback_) callback_(chosen);
  Select(selected_);  // The callback may have written any value there.
}

}  // namespace textui
