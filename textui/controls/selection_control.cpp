#include "textui/controls/selection_control.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "engine/hii/strings.h"
#include "engine/links.h"
#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "engine/variables/special_options.h"
#include "engine/variables/variable_cache.h"
#include "platform/text/format.h"
#include "textui/browser/control_reports.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

using engine::EngineVariable;

constexpr size_t kPopupMargins = 5;

bool IsOptionOrder(EngineVariable variable) {
  return variable == EngineVariable::BootOrder || variable == EngineVariable::DriverOrder;
}

Result<uint64_t> ReadAnswer(const engine::ControlRecord& record, engine::ValueSource source) {
  return engine::GetQuestionNumber(record.variable, record.offset,
                                   engine::GetControlValueSize(record), source);
}

}  // namespace

bool PopupSelectionControl::Select(Result<uint64_t> value) {
  const auto found =
      std::find_if(list_.options.begin(), list_.options.end(),
                   [&](const engine::Option& option) { return value && option.value == *value; });
  selected_ = found != list_.options.end() ? found - list_.options.begin() : 0;
  return found != list_.options.end();
}

void PopupSelectionControl::Synchronise() {
  list_ = engine::GetOptionList(record_);
  if (Select(ReadAnswer(record_, engine::ValueSource::Working))) return;
  if (!list_.options.empty() && !IsOptionOrder(record_.variable)) RepairAnswer();
}

// An answer that is no option becomes the default, or else the lowest option.
void PopupSelectionControl::RepairAnswer() {
  const auto store_selected = [this] {
    return engine::SetQuestionNumber(record_.variable, record_.offset,
                                     engine::GetControlValueSize(record_),
                                     list_.options[selected_].value);
  };
  if (Select(ReadAnswer(record_, engine::ValueSource::StandardDefaults)) &&
      !IsError(store_selected()))
    return;
  Select(std::min_element(list_.options.begin(), list_.options.end(),
                          [](const auto& a, const auto& b) { return a.value < b.value; })
             ->value);
  store_selected();
}

std::u16string PopupSelectionControl::Bracketed(size_t option) const {
  const std::u16string text =
      option < list_.options.size()
          ? engine::GetHiiString(list_.handle, list_.options[option].text).value_or(u"")
          : u"";
  const bool may_wrap = rect_.height > 1 && record_.type != engine::ControlType::OrderedList;
  return platform::WideSPrint(u"[%s]",
                              may_wrap ? text : Abbreviate(text, SaturatingSub(ValueWidth(), 2)));
}

EFI_STATUS PopupSelectionControl::Initialize(const engine::ControlRecord& record) {
  TRY(FormControl::Initialize(record));
  foreground_ = colours_.control_foreground;
  background_ = colours_.control_background;
  return EFI_SUCCESS;
}

EFI_STATUS PopupSelectionControl::Draw() {
  if (popup_) return popup_->Draw();
  Look look = TRY(CurrentLook());
  // The value keeps its own colour on the control's background.
  if (look.status != kDrawnGrey) {
    look.plain_value = background_ | colours_.value_foreground;
    if (!focused_) look.value = look.plain_value;
  }
  Synchronise();
  DrawPrompt(look.prompt);
  DrawValue(look);
  return EFI_SUCCESS;
}

void PopupSelectionControl::DrawValue(const Look& look) const {
  DrawRepeated(ValueLeft(), rect_.top, ValueWidth(), u' ', look.plain_value);
  DrawBlock(ValueLeft(), ValueWidth(), Bracketed(selected_), look.value);
}

EFI_STATUS PopupSelectionControl::HandleAction(InputAction& action) {
  if (action.kind == ActionKind::Timer) return RefreshOnTimer();
  if (!AcceptsInput()) return EFI_UNSUPPORTED;
  if (popup_) {
    const EFI_STATUS status = HandlePopupAction(action);
    if (std::exchange(popup_done_, false)) {
      popup_.reset();
      editing_ = false;
      OnPopupDone(popup_choice_);
    }
    return status;
  }

  const EngineAction code = CodeOf(action);
  if (code != EngineAction::Enter && code != EngineAction::Plus && code != EngineAction::Minus)
    return EFI_UNSUPPORTED;
  Synchronise();
  if (list_.options.empty()) return EFI_SUCCESS;
  if (code != EngineAction::Enter) return Step(code == EngineAction::Plus);
  OpenPopup();
  return EFI_SUCCESS;
}

void PopupSelectionControl::OpenPopup() {
  auto popup = std::make_unique<PopupList>();
  if (IsError(popup->Initialize(record_))) return;
  popup_ = std::move(popup);
  editing_ = true;
  PreparePopup();
  popup_->SetSize(std::min(popup_->rect().width, ScreenColumns() - kPopupMargins),
                  popup_->rect().height);
  popup_->Select(selected_);
  popup_->SetCallback([this](const uint16_t* chosen) {
    popup_done_ = true;
    popup_choice_ = chosen != nullptr ? std::optional<size_t>(*chosen) : std::nullopt;
  });
  popup_->Draw();
}

EFI_STATUS PopupSelectionControl::HandlePopupAction(InputAction& action) {
  return popup_->HandleAction(action);
}

void PopupSelectionControl::OnPopupDone(std::optional<size_t> chosen) {
  if (!chosen || *chosen == selected_ || *chosen >= list_.options.size()) return;
  selected_ = *chosen;
  ReportNumber(list_.options[selected_].value);
}

EFI_STATUS PopupSelectionControl::Step(bool is_plus) {
  if (IsOptionOrder(record_.variable) || record_.variable == EngineVariable::LegacyDevOrder) {
    // In an order, + moves the entry up. The engine turns the neighbour's number into that move.
    if (const auto neighbour = NeighbourInOrder(is_plus))
      OnValueReport(record_, BytesOf(*neighbour));
    return EFI_SUCCESS;
  }
  const size_t count = list_.options.size();
  selected_ = (selected_ + (is_plus ? 1 : count - 1)) % count;
  ReportNumber(list_.options[selected_].value);
  return EFI_SUCCESS;
}

std::optional<uint16_t> PopupSelectionControl::NeighbourInOrder(bool previous) const {
  if (record_.variable == EngineVariable::LegacyDevOrder) {
    return engine::GetNeighbourLegacyDevice(
        record_, previous ? engine::Neighbour::Previous : engine::Neighbour::Next);
  }
  const auto& lists = engine::Links().option_lists;
  const auto order =
      ReadArray<uint16_t>(engine::GetCachedVariableCopy(record_.variable).value_or(Bytes()));
  const size_t place = record_.offset / sizeof(uint16_t);
  if (!lists || place >= order.size()) return std::nullopt;

  const auto kind = record_.variable == EngineVariable::BootOrder ? engine::OptionListKind::Boot
                                                                  : engine::OptionListKind::Driver;
  const uint16_t disabled = lists->DisabledMarker(kind);
  const size_t other = previous ? SaturatingSub(place, 1) : place + 1;
  const bool can_move = order[place] != disabled &&
                        other < std::min(order.size(), lists->Options(kind).size()) &&
                        order[other] != disabled;
  return order[can_move ? other : place];
}

}  // namespace textui
