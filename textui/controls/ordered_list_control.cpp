#include "textui/controls/ordered_list_control.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "textui/input/input_action.h"

namespace textui {

using engine::EngineVariable;

size_t OrderedListControl::EntrySize() const {
  if (record_.variable == EngineVariable::BootOrder ||
      record_.variable == EngineVariable::LegacyDevOrder)
    return sizeof(uint16_t);
  const auto type = engine::GetOneOfValueType(record_);
  return type ? type->size : 1;
}

void OrderedListControl::Synchronise() {
  list_ = engine::GetOptionList(record_);
  const size_t size = EntrySize();
  auto place = list_.options.begin();
  for (size_t i = 0; i < engine::GetControlValueSize(record_) && place != list_.options.end();
       ++i) {
    const auto stored =
        engine::GetQuestionNumber(record_.variable, record_.offset + i * size, size);
    const auto entry = std::find_if(place, list_.options.end(), [&](const engine::Option& option) {
      return stored && option.value == *stored;
    });
    if (entry != list_.options.end()) std::iter_swap(place++, entry);
  }
  if (selected_ >= list_.options.size()) selected_ = 0;
}

void OrderedListControl::DrawValue(const Look& look) const {
  for (size_t i = 0; i < std::min(list_.options.size(), rect_.height); ++i) {
    DrawTextAt(ValueLeft(), rect_.top + i, Bracketed(i), look.value);
  }
}

Result<size_t> OrderedListControl::GetHeight(const FrameLayout* frame) {
  return std::max(TRY(FormControl::GetHeight(frame)),
                  engine::GetOptionList(record_).options.size());
}

void OrderedListControl::PreparePopup() {
  std::vector<EFI_STRING_ID> texts;
  for (const engine::Option& option : list_.options) texts.push_back(option.text);
  popup_->SetOptionTexts(texts);
}

EFI_STATUS OrderedListControl::HandlePopupAction(InputAction& action) {
  const EngineAction code = action.kind == ActionKind::Pointer ? DragCode(action) : action.Code();
  if (code == EngineAction::Plus || code == EngineAction::Minus)
    return MoveCurrent(code == EngineAction::Plus);
  const EFI_STATUS status = popup_->HandleAction(action);
  selected_ = popup_->selected();
  return status;
}

EngineAction OrderedListControl::DragCode(const InputAction& action) {
  const CellRect& window = popup_->rect();
  if (action.Code() != EngineAction::PointerDown ||
      !window.Contains(action.pointer.x, action.pointer.y)) {
    dragging_ = false;
    return EngineAction::None;
  }
  const size_t current_row = window.top + 1 + selected_ - popup_->first_visible();
  if (action.pointer.y == current_row) dragging_ = true;
  if (!dragging_ || action.pointer.y == current_row) return EngineAction::None;
  return action.pointer.y < current_row ? EngineAction::Plus : EngineAction::Minus;
}

EFI_STATUS OrderedListControl::MoveCurrent(bool up) {
  const size_t target = up ? selected_ - 1 : selected_ + 1;
  if (target >= list_.options.size()) return EFI_NOT_FOUND;
  std::swap(list_.options[selected_], list_.options[target]);
  selected_ = target;
  PreparePopup();
  popup_->Select(selected_);
  return popup_->Draw();
}

// The moves stand however the pop-up was closed.
void OrderedListControl::OnPopupDone(std::optional<size_t> /*chosen*/) {
  ByteWriter order;
  for (const engine::Option& option : list_.options)
    order.Append(BytesOf(option.value).first(EntrySize()));
  Bytes value = order.Take();
  value.resize(engine::GetControlValueSize(record_) * EntrySize());
  ReportValue(value);
}

}  // namespace textui
