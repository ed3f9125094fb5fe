#include "textui/browser/frame.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "generated/string_ids.h"
#include "textui/browser/application.h"
#include "textui/browser/control_types.h"
#include "textui/controls/memo_control.h"
#include "textui/links.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

constexpr uint8_t kScrollBarAttribute = EFI_BACKGROUND_LIGHTGRAY | EFI_BLUE;

// The prompt and the help of what the main page offers in place of its controls.
constexpr std::pair<StringId, StringId> kExitChoices[] = {
    {StringId::LoadFailSafeDefaults, StringId::LoadFailSafeDefaultsHelp},
    {StringId::LoadOptimizedDefaults, StringId::LoadOptimizedDefaultsHelp},
    {StringId::SaveAndExit, StringId::SaveAndExitHelp},
    {StringId::ExitWithoutSaving, StringId::ExitWithoutSavingHelp},
    {StringId::SaveAndReset, StringId::SaveAndResetHelp},
    {StringId::ResetWithoutSaving, StringId::ResetWithoutSavingHelp},
};

// A key with a meaning does nothing while the page has an inconsistent answer.
bool IsHeldBackByInconsistency(const InputAction& action) {
  const Application* application = RunningApplication();
  const Page* page = application != nullptr ? application->CurrentPage() : nullptr;
  const bool has_meaning = action.Code() != EngineAction::None || Host().IsTableHotKey(action.key);
  return has_meaning && page != nullptr && engine::ShowInconsistencyError(page->record());
}

}  // namespace

EFI_STATUS Frame::AddControl(const engine::ControlRecord& record) {
  std::unique_ptr<Control> control = CreateControl(record.type);
  if (!control) return EFI_UNSUPPORTED;
  control->SetFrameType(layout_.type);
  TRY(control->Initialize(record));
  const CellRect& area = layout_.rect;
  control->SetSize(
      layout_.type == FrameType::MenuBar ? area.width : area.width - kControlMargin - 2, 1);
  control->SetPosition(area.left + kControlMargin, area.top + controls_.size());
  controls_.push_back(std::move(control));
  return EFI_SUCCESS;
}

EFI_STATUS Frame::FrameFillPageControls(const engine::PageRecord& page) {
  if (page.index == engine::kMainPage) {
    for (const auto& [prompt, help] : kExitChoices) TRY(AddLabelControl(prompt, help));
  } else {
    // Checks, rules and the like have no control.
    for (const engine::ControlRecord& record : page.controls) AddControl(record);
  }
  FocusFirst();
  return EFI_SUCCESS;
}

Result<MemoControl*> Frame::FrameAddMemoControl() {
  auto memo = std::make_unique<MemoControl>();
  memo->SetFrameType(layout_.type);
  TRY(memo->Initialize({.handle = engine::OwnStrings(), .type = engine::ControlType::Subtitle}));
  const CellRect& area = layout_.rect;
  const size_t border = layout_.border == Border::Single ? 1 : 0;
  const size_t scroll_column = layout_.type == FrameType::Help ? 1 : 0;
  memo->SetPosition(area.left + border, area.top + border);
  memo->SetSize(area.width - scroll_column - 2 * border, area.height - 2 * border);
  memo->SetColours(layout_.foreground, layout_.background);
  memo_ = memo.get();
  controls_.push_back(std::move(memo));
  return memo_;
}

void Frame::SetText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (memo_ != nullptr && id != 0) memo_->SetString(handle, id);
}

bool Frame::FrameFocusControl(size_t index) {
  if (index >= controls_.size() || controls_[index]->SetFocus(true) != EFI_SUCCESS) return false;
  if (focused_ != index) DropFocus();
  focused_ = index;
  return true;
}

void Frame::DropFocus() {
  if (focused_) controls_[*focused_]->SetFocus(false);
  focused_.reset();
}

namespace {

// Moves the index one step down or up, unless that would leave [first, last].
bool StepWithin(size_t& index, bool down, size_t first, size_t last) {
  if (down ? index >= last : index <= first) return false;
  down ? ++index : --index;
  return true;
}

}  // namespace

bool Frame::FocusFrom(size_t index, Direction direction) {
  if (index < first_visible_ || index > last_visible_) return false;
  do {
    if (FrameFocusControl(index)) return true;
  } while (StepWithin(index, direction == Direction::Down, first_visible_, last_visible_));
  return false;
}

std::optional<size_t> Frame::FindVisible(size_t index, Direction direction) const {
  if (index >= controls_.size()) return std::nullopt;
  do {
    if (IsVisible(*controls_[index])) return index;
  } while (StepWithin(index, direction == Direction::Down, 0, controls_.size() - 1));
  return std::nullopt;
}

void Frame::StartWindowAt(size_t index) {
  first_visible_ = index;
  ComputeVisibleRange(RangeEnd::Last);
}

void Frame::EndWindowAt(size_t index) {
  last_visible_ = index;
  ComputeVisibleRange(RangeEnd::First);
}

void Frame::FocusFirst() {
  StartWindowAt(0);
  if (!FocusFrom(0, Direction::Down)) DropFocus();
}

void Frame::FocusQuestion(uint16_t question_id) {
  for (size_t index = 0; index < controls_.size(); ++index) {
    if (controls_[index]->record().question_id != question_id || !FrameFocusControl(index))
      continue;
    SizeControls();
    EndWindowAt(index);
    return;
  }
}

EFI_STATUS Frame::HandleAction(InputAction& action) {
  if (action.kind == ActionKind::Timer) {
    bool is_due = false;
    for (const auto& control : controls_) is_due |= control->HandleAction(action) == EFI_SUCCESS;
    return is_due ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
  if (action.kind != ActionKind::Key || controls_.empty()) return EFI_UNSUPPORTED;
  if (layout_.type != FrameType::Controls) return controls_.front()->HandleAction(action);

  if (focused_ && !IsError(controls_[*focused_]->HandleAction(action))) return EFI_SUCCESS;
  // No key may take the focus or the page away from under an open pop-up.
  if (IsEditing() || IsHeldBackByInconsistency(action)) action = {};
  return Navigate(action.Code());
}

EFI_STATUS Frame::Navigate(EngineAction code) {
  switch (code) {
    case EngineAction::Up:
      return FrameMoveFocus(Direction::Up);
    case EngineAction::Down:
      return FrameMoveFocus(Direction::Down);
    case EngineAction::Home:
      FocusFirst();
      return EFI_SUCCESS;
    case EngineAction::PageUp:
      FramePageUp();
      return EFI_SUCCESS;
    case EngineAction::End:
      EndWindowAt(controls_.size() - 1);
      [[fallthrough]];
    case EngineAction::PageDown:
      FramePageDown();
      return EFI_SUCCESS;
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS Frame::FrameMoveFocus(Direction direction) {
  const bool down = direction == Direction::Down;
  const auto after = [down](size_t index) { return down ? index + 1 : index - 1; };
  const size_t edge = down ? last_visible_ : first_visible_;
  if (FocusFrom(after(focused_.value_or(edge)), direction)) return EFI_SUCCESS;

  // Scroll on by one control, or start again at the other end.
  std::optional<size_t> next = FindVisible(after(edge), direction);
  const bool wraps = !next;
  if (wraps) next = FindVisible(down ? 0 : controls_.size() - 1, direction);
  if (!next) {
    first_visible_ = last_visible_ = 0;
    return EFI_UNSUPPORTED;
  }
  if (down == wraps) {
    StartWindowAt(*next);
  } else {
    EndWindowAt(*next);
  }
  FocusFrom(*next, direction);
  if (focused_ && (*focused_ < first_visible_ || *focused_ > last_visible_)) DropFocus();
  return EFI_SUCCESS;
}

void Frame::FramePageUp() {
  if (first_visible_ > 0) EndWindowAt(first_visible_ - 1);
  if (first_visible_ == 0) StartWindowAt(0);
  if (!FocusFrom(first_visible_, Direction::Down)) DropFocus();
}

void Frame::FramePageDown() {
  const size_t last = controls_.size() - 1;
  if (last_visible_ < last) StartWindowAt(last_visible_ + 1);
  if (last_visible_ == last) EndWindowAt(last);
  if (!FocusFrom(last_visible_, Direction::Up)) DropFocus();
}

EFI_STATUS Frame::Draw() {
  if (!layout_.visible || controls_.empty()) return EFI_UNSUPPORTED;
  if (IsEditing()) {
    controls_[*focused_]->Draw();
    return EFI_SUCCESS;
  }

  const CellRect& area = layout_.rect;
  for (size_t row = area.top; row < area.bottom(); ++row) {
    DrawRepeated(area.left, row, area.width, u' ', layout_.foreground | layout_.background);
  }
  if (layout_.type == FrameType::Controls) {
    const size_t total_rows = SizeControls();
    if (total_rows <= area.height) first_visible_ = 0;
    PlaceControls();
    // Its conditions may have changed.
    if (focused_ && !FrameFocusControl(*focused_)) {
      DropFocus();
      FocusFrom(first_visible_, Direction::Down);
    }
    DrawScrollBar(total_rows);
  }
  for (size_t index = first_visible_; index <= last_visible_; ++index) controls_[index]->Draw();
  MarkLinesDirty(area.top, area.bottom() - 1);
  return EFI_SUCCESS;
}

size_t Frame::SizeControls() {
  size_t total_rows = 0;
  for (const auto& control : controls_) {
    if (!IsVisible(*control)) continue;
    const size_t rows =
        std::clamp<size_t>(control->GetHeight(&layout_).value_or(1), 1, layout_.rect.height);
    control->SetSize(layout_.rect.width - kControlMargin - 2, rows);
    total_rows += rows;
  }
  return total_rows;
}

void Frame::PlaceControls() {
  size_t row = layout_.rect.top;
  for (size_t index = first_visible_; index < controls_.size(); ++index) {
    Control& control = *controls_[index];
    control.SetPosition(control.rect().left, row);
    if (IsVisible(control)) row += control.rect().height;
    if (row > layout_.rect.bottom()) break;
    last_visible_ = index;
  }
}

void Frame::DrawScrollBar(size_t total_rows) const {
  const CellRect& area = layout_.rect;
  const size_t rows = area.height - 1;
  const auto put = [&](size_t row, char16_t glyph) {
    DrawRepeated(area.right(), area.top + row, 1, glyph, kScrollBarAttribute);
  };
  if (total_rows <= area.height) {
    for (size_t row = 0; row < rows; ++row) put(row, u' ');
    return;
  }

  size_t rows_above = 0;
  for (size_t index = 0; index < first_visible_; ++index) {
    if (IsVisible(*controls_[index])) rows_above += controls_[index]->rect().height;
  }
  const size_t track = rows - 2;
  const size_t length = std::max<size_t>(track * area.height / total_rows, 1);
  const size_t start = std::min((track * rows_above + total_rows - 1) / total_rows, track - length);
  put(0, GEOMETRICSHAPE_UP_TRIANGLE);
  for (size_t row = 0; row < track; ++row) {
    put(row + 1,
        row >= start && row < start + length ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE);
  }
  put(rows - 1, GEOMETRICSHAPE_DOWN_TRIANGLE);
}

}  // namespace textui
