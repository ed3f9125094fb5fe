#include "textui/browser/page.h"

#include <algorithm>

#include "engine/blob/setup_data_blob.h"
#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "generated/string_ids.h"
#include "textui/browser/application.h"

namespace textui {
namespace {

constexpr FrameType kActionOrder[] = {FrameType::Controls, FrameType::Title,   FrameType::Help,
                                      FrameType::Legend,   FrameType::MenuBar, FrameType::Version};

}  // namespace

Page::Page(Application& application, Ref<engine::PageRecord> record)
    : application_(application), record_(std::move(record)) {
  for (const FrameLayout& layout : Layout().frames) {
    frames_.emplace_back(std::make_unique<Frame>(layout))->InitFrameByType(*record_);
  }
  FrameOf(FrameType::Title).SetText(engine::OwnStrings(), engine::Blob().string_ids.title);
  FrameOf(FrameType::Legend).SetText(engine::OwnStrings(), Raw(StringId::NavigationLegend));
}

Frame& Page::FrameOf(FrameType type) const {
  return **std::find_if(frames_.begin(), frames_.end(),
                        [type](const auto& frame) { return frame->layout().type == type; });
}

void Page::UpdateHelpFrame() {
  Frame& help = FrameOf(FrameType::Help);
  help.SetText(engine::OwnStrings(), Raw(StringId::Empty));
  if (const Control* control = controls_frame().FocusedControl())
    help.SetText(control->record().handle, control->record().help);
}

EFI_STATUS Page::Draw() {
  application_.NoteDrawn();
  if (PageHasEditingControl()) return controls_frame().Draw();
  for (const auto& frame : frames_) {
    // Only now, because drawing the controls may have moved the focus.
    if (frame->layout().type == FrameType::Help) UpdateHelpFrame();
    frame->Draw();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Page::HandleAction(InputAction& action) {
  application_.ReleaseReplacedPages(*this);
  EFI_STATUS status = Offer(action);
  if (!PageHasEditingControl() && engine::ApplyPackageNotifications()) status = EFI_SUCCESS;
  if (status == EFI_SUCCESS) application_.RecordVisitFrom(record_->index);
  return status;
}

EFI_STATUS Page::Offer(InputAction& action) {
  for (const FrameType type : kActionOrder) {
    if (FrameOf(type).HandleAction(action) == EFI_SUCCESS) return EFI_SUCCESS;
  }
  if (record_->flags.modal) {
    if (action.kind == ActionKind::Key) action = {};
    return EFI_UNSUPPORTED;
  }
  if (action.Code() != EngineAction::Escape) return EFI_UNSUPPORTED;
  if (record_->parent != engine::kMainPage) return Leave();

  if (application_.CurrentPage() == nullptr) return EFI_ABORTED;
  const auto previous = application_.history().FindPageInHistory(record_->index);
  return previous && application_.SwitchTo(*previous) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS Page::Leave() {
  if (record_->parent == record_->index || engine::ShowInconsistencyError(*record_))
    return EFI_UNSUPPORTED;
  controls_frame().FocusFirst();
  const auto previous = application_.history().FindPageInHistory(record_->index);
  return application_.SwitchTo(previous.value_or(record_->parent)) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace textui
