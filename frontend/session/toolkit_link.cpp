#include "frontend/session/toolkit_link.h"

#include "engine/hii/strings.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/theme.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "gui/scene/layer.h"

namespace frontend {
namespace {

LayoutNode* FindFirstImage(LayoutNode& node) {
  if (node.type == LayoutType::ImageView) return &node;
  for (const Ref<LayoutNode>& child : node.children()) {
    if (LayoutNode* image = FindFirstImage(*child)) return image;
  }
  return nullptr;
}

// A dialog returns to the main page, but the field that was refused may lie on another.
void ReturnTo(const WeakRef<LayoutNode>& page, const WeakRef<LayoutNode>& focus) {
  page ? ShowPage(*page, focus.get()) : ShowMainPage();
}

}  // namespace

ToolkitLink::ToolkitLink() { gui::GetGuiApplication().SetFrontEnd(this); }

ToolkitLink::~ToolkitLink() { gui::GetGuiApplication().SetFrontEnd(nullptr); }

platform::Colour ToolkitLink::ScrollBarColour() const { return theme::kScrollBar; }

std::u16string ToolkitLink::WeekdayName(int day) const {
  constexpr int kDays = 7;
  const auto sunday = static_cast<uint16_t>(StringId::Sunday);
  return engine::GetEngineString(static_cast<StringId>(sunday + day % kDays));
}

std::u16string ToolkitLink::SwitchSideText(bool on, bool capitals) const {
  if (capitals)
    return engine::GetEngineString(on ? StringId::SwitchOnCapitals : StringId::SwitchOffCapitals);
  return engine::GetEngineString(on ? StringId::SwitchOn : StringId::SwitchOff);
}

std::u16string ToolkitLink::EditorButtonText(bool takes_edit) const {
  return engine::GetEngineString(takes_edit ? StringId::EditorSet : StringId::Cancel);
}

void ToolkitLink::ShowQueuedPage() { frontend::ShowQueuedPage(); }

void ToolkitLink::RefreshShownPageImage() {
  LayoutNode* image = ShownPage() != nullptr ? FindFirstImage(*ShownPage()) : nullptr;
  if (image != nullptr && image->layer() != nullptr) image->layer()->Invalidate();
}

void ToolkitLink::ShowInvalidInputPrompt() {
  const WeakRef<LayoutNode> page = ShownPage();
  const WeakRef<LayoutNode> focus = FocusedNode();
  ShowMessageBoxByIds(StringId::Error, StringId::InvalidInputRange);
  ReturnTo(page, focus);
}

void ToolkitLink::ShowLineLimitWarning() {
  ShowConfirmDialog({StringId::LineLimitTitle, StringId::LineLimitReached});
}

bool ToolkitLink::IsPopupActive() const { return PopupActive(); }

void ToolkitLink::ChooseInListPopup(uint16_t index) { frontend::ChooseInListPopup(index); }

}  // namespace frontend
