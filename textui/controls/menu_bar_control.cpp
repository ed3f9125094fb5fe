#include "textui/controls/menu_bar_control.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/model/board_forms.h"
#include "engine/model/form_set_database.h"
#include "platform/text/format.h"
#include "textui/browser/control_reports.h"
#include "textui/colours.h"
#include "textui/controls/form_control.h"
#include "textui/input/input_action.h"
#include "textui/screen/screen.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

using engine::PageRecord;

// The board's tabs in their fixed order; without them, as under SendForm, every top page.
std::vector<Ref<PageRecord>> ListTopPages() {
  std::vector<Ref<PageRecord>> pages = engine::AllPages();
  std::erase_if(pages, [](const Ref<PageRecord>& page) {
    return !page->InUse() || page->flags.not_top_level;
  });

  std::vector<Ref<PageRecord>> tabs;
  for (const engine::BoardForm form : engine::kTabForms) {
    std::copy_if(pages.begin(), pages.end(), std::back_inserter(tabs),
                 [form](const Ref<PageRecord>& page) { return IsBoardForm(*page, form); });
  }
  if (!tabs.empty()) return tabs;
  std::erase_if(pages,
                [](const Ref<PageRecord>& page) { return page->parent != engine::kMainPage; });
  return pages;
}

}  // namespace

EFI_STATUS MenuBarControl::Initialize(const engine::ControlRecord& record) {
  TRY(Control::Initialize(record));
  const ColourScheme colours = CurrentColours();
  foreground_ = colours.popup_foreground;
  background_ = colours.popup_background;
  current_attribute_ = colours.current_title_background | colours.current_title_foreground;
  entries_ = ListTopPages();

  // Counted, because forms may name each other as parents.
  engine::PageIndex index = record.page;
  for (size_t steps = engine::PageCount(); steps > 0 && index != engine::kMainPage; --steps) {
    const Ref<PageRecord> page = TRY(engine::GetPageRecord(index));
    const auto entry = std::find(entries_.begin(), entries_.end(), page);
    if (entry != entries_.end()) {
      current_ = entry - entries_.begin();
      break;
    }
    nested_ = true;
    index = page->parent;
  }
  return EFI_SUCCESS;
}

// One column at each end is left to the arrows.
void MenuBarControl::SetSize(size_t width, size_t height) {
  Control::SetSize(SaturatingSub(width, 2), height);
}

std::u16string MenuBarControl::Label(size_t entry) const {
  const PageRecord& page = *entries_[entry];
  const std::u16string title = engine::GetHiiString(page.handle, page.title).value_or(u"");
  return platform::WideSPrint(u" %s ", Abbreviate(title, SaturatingSub(rect_.width, 3)));
}

MenuBarControl::Span MenuBarControl::CurrentScreen() const {
  Span screen{0, 0};
  for (size_t used = 0; screen.end < entries_.size(); ++screen.end) {
    const size_t width = TextColumns(Label(screen.end));
    if (used + width >= rect_.width && used > 0) {
      if (screen.end > current_) break;
      screen.begin = screen.end;
      used = 0;
    }
    used += width;
  }
  return screen;
}

EFI_STATUS MenuBarControl::Draw() {
  DrawRepeated(0, rect_.top, ScreenColumns(), u' ', attribute());
  const Span screen = CurrentScreen();
  size_t column = rect_.left;
  for (size_t entry = screen.begin; entry < screen.end; ++entry) {
    const std::u16string label = Label(entry);
    if (entry == current_ || !nested_)
      DrawTextAt(column, rect_.top, label, entry == current_ ? current_attribute_ : attribute());
    column += TextColumns(label);
  }
  if (!nested_ && screen.begin > 0)
    DrawRepeated(0, rect_.top, 1, GEOMETRICSHAPE_LEFT_TRIANGLE, attribute());
  if (!nested_ && screen.end < entries_.size()) {
    DrawRepeated(ScreenColumns() - 1, rect_.top, 1, GEOMETRICSHAPE_RIGHT_TRIANGLE, attribute());
  }
  MarkLinesDirty(rect_.top, rect_.top);
  return EFI_SUCCESS;
}

EFI_STATUS MenuBarControl::HandleAction(InputAction& action) {
  if (action.kind != ActionKind::Key || entries_.empty() || engine::IsPageModal(record_.page))
    return EFI_UNSUPPORTED;
  const EngineAction code = action.Code();
  if (code != EngineAction::Left && code != EngineAction::Right) return EFI_UNSUPPORTED;
  // The other page has a bar of its own, so this one stays on its page.
  const size_t step = code == EngineAction::Right ? 1 : entries_.size() - 1;
  if (!nested_) OnMenuBarChoice(entries_[(current_ + step) % entries_.size()]->index);
  return EFI_SUCCESS;
}

}  // namespace textui
