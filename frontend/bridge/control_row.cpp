#include "frontend/bridge/control_row.h"

#include "engine/browser/callbacks.h"
#include "engine/storage/question_storage.h"
#include "frontend/bridge/answers.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/help_line.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/page_view.h"
#include "frontend/bridge/refresh.h"
#include "frontend/bridge/row_layouts.h"
#include "frontend/bridge/special_actions.h"
#include "frontend/password/password_page.h"
#include "frontend/session/language.h"
#include "frontend/system/live_values.h"
#include "frontend/tree/front_end_item.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"

namespace frontend {
namespace {

using engine::BoardForm;
using engine::ControlRecord;
using engine::ControlType;
using gui::ItemEventCode;

constexpr uint8_t kSensorInterval = 3;

bool IsOnForm(const ControlRecord& control, BoardForm form) {
  const Ref<engine::PageRecord> page = FindPageRecordByPageId(control.page);
  return page && IsBoardForm(*page, form);
}

uint8_t RefreshIntervalOf(const ControlRecord& control) {
  constexpr uint8_t kPeriodsPerSecond = 5;
  const uint8_t period = control.flags.refresh_period;
  if (period == 0) {
    const bool is_sensor = control.type == ControlType::OneOf && control.flags.callback &&
                           IsOnForm(control, BoardForm::Monitor);
    return is_sensor ? kSensorInterval : 0;
  }
  if (control.type == ControlType::Action) return period;
  const bool is_clock = control.type == ControlType::Date || control.type == ControlType::Time;
  return std::max(period / (is_clock ? kPeriodsPerSecond : 2 * kPeriodsPerSecond), 1);
}

EFI_STATUS AskDriver(const ControlRecord& control) {
  engine::SnapshotQuestionValue(nullptr);
  return engine::RunQuestionCallback(control, control.question_id, engine::CallbackMode::Change);
}

// The control is a copy: a special action may redirect it, and its row may be rebuilt meanwhile.
void FollowLink(ControlRecord control) {
  const bool acted = RunSpecialControlAction(control);
  if (control.destination_page == engine::kNoPage || (acted && !control.flags.callback)) return;
  const EFI_STATUS status = control.flags.callback ? AskDriver(control) : EFI_SUCCESS;
  if (!IsError(status) || status == EFI_UNSUPPORTED) ShowEnginePage(control.destination_page);
  RefreshCurrentEnginePage();
}

void RunAction(const ControlRecord control) {
  engine::RouteActionConfig(control);
  if (control.flags.callback) AskDriver(control);
  RefreshCurrentEnginePage();
}

bool IsButton(const ControlRecord& control) {
  return control.type == ControlType::Submenu || control.type == ControlType::Password ||
         control.type == ControlType::Action;
}

// The prompt or the value of a row. A hidden row is asked for nothing until it shows.
class RowPart : public ItemDescriptor {
 public:
  explicit RowPart(ControlRow& row) : row_(&row) {}

  bool OnEvent(LayoutNode& node, gui::ItemEvent& event) override {
    if (event.code != ItemEventCode::LabelClicked) return false;
    gui::GuiSetFocus(gui::CLayer::FindNextFocusable(node.layer()));
    return true;
  }

 protected:
  const ControlRecord& control() const { return row_->control; }
  bool IsHidden() const { return row_->state == gui::WidgetState::Hidden; }

 private:
  Ref<ControlRow> row_;
};

class PromptItem final : public RowPart {
 public:
  using RowPart::RowPart;

  gui::ItemValue GetNodeValueText() override {
    return IsHidden() ? gui::ItemValue() : GetPromptText(control());
  }

  bool IsFocusable(const LayoutNode& /*node*/) const override {
    return IsButton(control()) && !control().flags.read_only;
  }

  bool OnEvent(LayoutNode& node, gui::ItemEvent& event) override {
    if (event.code != ItemEventCode::Commit) return RowPart::OnEvent(node, event);
    switch (control().type) {
      case ControlType::Submenu:
        FollowLink(control());
        break;
      case ControlType::Password:
        ShowPasswordPage(control());
        break;
      case ControlType::Action:
        RunAction(control());
        break;
      default:
        break;
    }
    return true;
  }
};

class AnswerItem final : public RowPart {
 public:
  using RowPart::RowPart;

  gui::ItemValue GetNodeValueText() override {
    return IsHidden() ? gui::ItemValue() : GetAnswer(control());
  }
  gui::ItemList BuildNodeItemList() override {
    return IsHidden() ? gui::ItemList() : GetAnswerList(control());
  }

  bool IsFocusable(const LayoutNode& /*node*/) const override {
    return !control().flags.read_only && control().type != ControlType::Text;
  }

  bool OnEvent(LayoutNode& node, gui::ItemEvent& event) override {
    switch (event.code) {
      case ItemEventCode::Commit:
        Commit(node, event.value);
        return true;
      case ItemEventCode::Cancel:
        Commit(node, {});
        return false;
      case ItemEventCode::Tick: {
        const uint64_t editor = event.value.AsNumber().value_or(0);
        if (editor == gui::kEditorOpened) SetTimedRefreshEnabled(false);
        if (editor == gui::kEditorClosed) SetTimedRefreshEnabled(true);
        return true;
      }
      default:
        return RowPart::OnEvent(node, event);
    }
  }

 private:
  void Commit(LayoutNode& node, const gui::ItemValue& value) {
    const ControlRecord question = control();
    if (!value.IsEmpty()) CommitAnswer(question, value);
    // The widget shows what was entered, which need not be what was stored.
    node.Raise(RefreshLevel::Value);
    if (question.variable == engine::EngineVariable::PlatformLang && AdoptCachedLanguage()) {
      RefreshAllPages();
    } else {
      RefreshCurrentEnginePage();
    }
  }
};

RowShape ShapeOf(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Submenu:
      return RowShape::Link;
    case ControlType::Password:
    case ControlType::Action:
      return RowShape::Action;
    case ControlType::Subtitle:
      return GetPromptText(control).empty() ? RowShape::Gap : RowShape::Heading;
    case ControlType::Text:
      if (GetPromptText(control) == u":--:") return RowShape::Separator;
      return IsOnForm(control, BoardForm::MemoryInformation) ? RowShape::SmallText : RowShape::Text;
    case ControlType::Date:
      return RowShape::Date;
    case ControlType::Time:
      return RowShape::Time;
    case ControlType::OneOf:
      return RowShape::Choice;
    case ControlType::Checkbox:
      return RowShape::Switch;
    case ControlType::Numeric:
    case ControlType::String:
      return RowShape::Edit;
    default:
      return RowShape::PromptOnly;
  }
}

// What the hardware is running with now, beside the memory pages' questions.
std::vector<LiveValueColumn> LiveValueColumnsOf(const ControlRecord& control) {
  if (control.type != ControlType::OneOf && control.type != ControlType::String) return {};
  if (!IsOnForm(control, BoardForm::Tweaker) && !IsOnForm(control, BoardForm::MemoryTiming)) {
    return {};
  }
  const std::optional<LiveValueKind> kind = IsLiveValueQuestion(control.prompt);
  if (!kind) return {};
  if (kind == LiveValueKind::Voltage) return {LiveValueColumn::Voltage};
  return {LiveValueColumn::ChannelA, LiveValueColumn::ChannelB};
}

void BindLiveValues(const LayoutNode& node, ControlRow& row,
                    std::span<const LiveValueColumn> columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Ref<FrontEndItem> reading = MakeRef<FrontEndItem>();
    reading->value = [prompt = row.control.prompt, column = columns[i]] {
      return GetLiveValueText(prompt, column);
    };
    LayoutNode& label = *node.FindNodeById(NodeId(RowNode::LiveValue)[i]);
    label.descriptor = reading;
    label.value_kind = gui::ValueKind::Text;
  }
  if (columns.empty() || row.refresh_interval != 0) return;
  row.refreshes_readings_only = true;
  row.refresh_interval = row.refresh_countdown = kSensorInterval;
}

void RefreshPart(LayoutNode& part) {
  const gui::CWidget* widget = part.widget();
  if (widget == nullptr || !part.descriptor || part.value_kind == gui::ValueKind::None) return;
  if (part.has_item_list && part.descriptor->BuildNodeItemList() != widget->GetItemList()) {
    part.Raise(RefreshLevel::Items);
  } else if (part.descriptor->GetNodeValueText() != part.shown_value) {
    part.Raise(RefreshLevel::Value);
  }
}

}  // namespace

ControlRow::ControlRow(ControlRecord record)
    : control(std::move(record)),
      refresh_interval(RefreshIntervalOf(control)),
      refresh_countdown(refresh_interval) {}

gui::WidgetState ControlRow::EvaluateNodeState() { return state = GetControlWidgetState(control); }

bool ControlRow::OnEvent(LayoutNode& /*node*/, gui::ItemEvent& event) {
  if (event.code != ItemEventCode::RowFocus) return false;
  const bool entered = event.value.AsNumber() != gui::kRowFocusLost;
  ShowHelpOf(entered ? &control : nullptr);
  if (PageView* page = CurrentPageView(); page != nullptr && entered) page->RememberFocus(&control);
  return true;
}

bool HasRow(const ControlRecord& control) {
  return control.opcode() && control.type != ControlType::None && control.type != ControlType::Rule;
}

bool HaveSameRow(const ControlRecord& a, const ControlRecord& b) {
  return a.type == b.type && a.page == b.page && a.key == b.key && a.sub_key == b.sub_key &&
         a.question_id == b.question_id && a.flags.read_only == b.flags.read_only &&
         a.flags.refresh_period == b.flags.refresh_period && GetAnswerKind(a) == GetAnswerKind(b) &&
         (a.prompt == b.prompt || ShapeOf(a) == ShapeOf(b));
}

Ref<LayoutNode> BuildControlRow(const ControlRecord& control, int width) {
  const Ref<ControlRow> row = MakeRef<ControlRow>(control);
  const std::vector<LiveValueColumn> columns = LiveValueColumnsOf(control);
  const Ref<LayoutNode> node = RowLayout(ShapeOf(control), width, static_cast<int>(columns.size()))
                                   .StandingFor(row)
                                   .Reporting();
  BindLiveValues(*node, *row, columns);
  if (LayoutNode* prompt = node->FindNodeById(RowNode::Prompt)) {
    prompt->descriptor = MakeRef<PromptItem>(*row);
    prompt->value_kind = gui::ValueKind::Text;
    prompt->reports_events = true;
  }
  if (LayoutNode* answer = node->FindNodeById(RowNode::Answer)) {
    answer->descriptor = MakeRef<AnswerItem>(*row);
    answer->value_kind = GetAnswerKind(control);
    answer->has_item_list = control.type == ControlType::OneOf ||
                            control.type == ControlType::Numeric ||
                            control.type == ControlType::String;
    answer->reports_events = true;
  }
  return node;
}

ControlRow* ControlRowOf(const LayoutNode& node) {
  return node.id == RowNode::Control ? static_cast<ControlRow*>(node.descriptor.get()) : nullptr;
}

void RefreshControlRow(LayoutNode& row) {
  if (!row.descriptor) return;
  const gui::WidgetState state = row.descriptor->EvaluateNodeState();
  if (state != row.shown_state) row.Raise(RefreshLevel::State);
  if (state == gui::WidgetState::Hidden) return;
  for (const Ref<LayoutNode>& part : row.children()) RefreshPart(*part);
}

}  // namespace frontend
