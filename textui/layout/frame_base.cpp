#include "textui/layout/frame_base.h"

#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "generated/string_ids.h"
#include "textui/colours.h"
#include "textui/controls/memo_control.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

ColourScheme ColoursOn(uint8_t background) {
  ColourScheme colours = CurrentColours();
  colours.control_background = colours.current_title_background = colours.focused_background =
      colours.value_background = colours.edit_background = colours.popup_background = background;
  return colours;
}

engine::ControlRecord OwnRecord(engine::ControlType type) {
  engine::ControlRecord record;
  record.handle = engine::OwnStrings();
  record.type = type;
  return record;
}

}  // namespace

bool IsVisible(const Control& control) {
  const auto state = engine::GetControlState(control.record());
  return state == engine::ControlState::Normal || state == engine::ControlState::GreyedOut;
}

EFI_STATUS FrameBase::InitFrameByType(const engine::PageRecord& page) {
  const ScopedColours colours(ColoursOn(layout_.background));
  switch (layout_.type) {
    case FrameType::Controls:
      return FrameFillPageControls(page);
    case FrameType::Title:
    case FrameType::Version:
      return AddText(Justification::Centre);
    case FrameType::Help:
    case FrameType::Legend:
      return AddText(Justification::Left);
    case FrameType::MenuBar:
      return AddMenuBar(page);
    case FrameType::Empty:
      return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS FrameBase::AddText(Justification justification) {
  MemoControl* memo = TRY(FrameAddMemoControl());
  if (layout_.type == FrameType::Version) {
    memo->SetString(engine::OwnStrings(), static_cast<EFI_STRING_ID>(StringId::VersionLine));
  }
  return memo->SetJustification(justification);
}

EFI_STATUS FrameBase::AddMenuBar(const engine::PageRecord& page) {
  ColourScheme scheme = CurrentColours();
  scheme.current_title_background = EFI_BACKGROUND_LIGHTGRAY;
  scheme.current_title_foreground = EFI_BLUE;
  scheme.popup_foreground = EFI_LIGHTGRAY;
  scheme.popup_background = EFI_BACKGROUND_BLUE;
  const ScopedColours colours(scheme);

  auto record = OwnRecord(engine::ControlType::MenuBar);
  record.page = page.index;
  return AddControl(record);
}

EFI_STATUS FrameBase::AddLabelControl(StringId prompt, StringId help) {
  auto record = OwnRecord(engine::ControlType::Label);
  record.prompt = static_cast<EFI_STRING_ID>(prompt);
  record.help = static_cast<EFI_STRING_ID>(help);
  TRY(AddControl(record));
  if (!focused_ && !IsError(controls_.back()->SetFocus(true))) focused_ = controls_.size() - 1;
  return EFI_SUCCESS;
}

void FrameBase::ComputeVisibleRange(RangeEnd end) {
  const bool downwards = end == RangeEnd::Last;
  size_t& computed = downwards ? last_visible_ : first_visible_;
  computed = downwards ? first_visible_ : last_visible_;
  size_t rows = 0;
  // Upwards, the index ends the loop by wrapping round below 0.
  for (size_t index = computed; index < controls_.size(); downwards ? ++index : --index) {
    if (IsVisible(*controls_[index])) {
      rows += controls_[index]->rect().height;
      if (rows >= layout_.rect.height) return;
    }
    computed = index;
  }
}

}  // namespace textui
