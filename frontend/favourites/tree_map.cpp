#include "frontend/favourites/tree_map.h"

#include <algorithm>

#include "engine/model/board_forms.h"
#include "engine/model/special_conditions.h"
#include "frontend/bridge/answers.h"
#include "frontend/bridge/control_row.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/favourites/favourites_page.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;
using engine::PageRecord;
using namespace theme;

// Forms that only list devices, drivers or boot options of this boot: their questions make no
// lasting favourites, and some of them lead back to where they were opened from.
constexpr uint16_t kFormsNotUnfolded[] = {10022, 10023, 10024, 10025, 10027,
                                          10028, 10039, 10074, 10254};

constexpr int kIndent = 14;

bool IsListed(const ControlRecord& control) {
  if (engine::GetConditionValue(control) == engine::kListTemplateValue) return false;
  if (control.type == ControlType::Text || control.type == ControlType::Subtitle ||
      control.type == ControlType::Label || !HasRow(control)) {
    return false;
  }
  if (control.IsSubmenu()) {
    // A link to a form that only holds questions for others leads nowhere that can be shown.
    const Ref<PageRecord> target = FindPageRecordByPageId(control.destination_page);
    if (target && !CanBeShown(*target)) return false;
  }
  return control.prompt != 0 && !GetPromptText(control).empty();
}

bool IsUnfolded(const PageRecord& target) {
  const bool excluded = target.form_set.guid == engine::kBoardFormSetGuid &&
                        std::find(std::begin(kFormsNotUnfolded), std::end(kFormsNotUnfolded),
                                  target.form_id) != std::end(kFormsNotUnfolded);
  return target.form_id != 0 && !IsBoardForm(target, engine::BoardForm::Hidden) && !excluded;
}

class TreeBuilder {
 public:
  TreeBuilder(int width, const TreeItemHandlers& handlers) : width_(width), handlers_(handlers) {}

  void AddItems(Layout& parent, const PageRecord& page, int depth) {
    path_.push_back(page.index);
    for (const ControlRecord& control : page.controls) {
      if (IsListed(control)) parent.Add(Item(control, depth));
    }
    path_.pop_back();
  }

 private:
  Layout Item(const ControlRecord& control, int depth) {
    Layout item = Layout(LayoutType::TreeNode, MarklistNode::TreeItem)
                      .Style(kBodyText)
                      .Set({PropertyId::TextSize, kSmallSize})
                      .Width(width_ - depth * kIndent)
                      .Set({PropertyId::AutoHeight, true})
                      .Set({PropertyId::StartX, kIndent})
                      .Set({PropertyId::ExpandedIconId, ImageId::TreeExpanded})
                      .Set({PropertyId::CollapsedIconId, ImageId::TreeCollapsed})
                      .Text([control] { return GetPromptText(control); })
                      .OnFocus([control, focus = handlers_.focus](bool gained) {
                        if (focus) focus(control, gained);
                      });
    if (CanBeFavourite(control)) {
      item.Set({PropertyId::ActionIconId, ImageId::TreeAdd})
          .Set({PropertyId::ActionIconIdHover, ImageId::TreeAddLit})
          .OnActivate([control, add = handlers_.add] {
            if (add) add(control);
          });
    }
    const Ref<PageRecord> target = Target(control);
    if (target) {
      item.Set({PropertyId::Expandable, true});
      AddItems(item, *target, depth + 1);
    }
    return item;
  }

  // The page that a link unfolds into, unless it is one that the tree is inside already. Its
  // questions are those that the page shows, so another driver's forms open first, as they would
  // for the page; only those that the tree unfolds into.
  Ref<PageRecord> Target(const ControlRecord& control) const {
    if (!control.IsSubmenu()) return nullptr;
    const Ref<PageRecord> linked = FindPageRecordByPageId(control.destination_page);
    if (!linked || !IsUnfolded(*linked) || IsInside(linked->index)) return nullptr;
    const Ref<PageRecord> target = OpenedPage(linked);
    return target && CanBeShown(*target) && !IsInside(target->index) ? target : nullptr;
  }

  bool IsInside(engine::PageIndex page) const {
    return std::find(path_.begin(), path_.end(), page) != path_.end();
  }

  int width_;
  const TreeItemHandlers& handlers_;
  std::vector<engine::PageIndex> path_;
};

}  // namespace

Layout BuildTreeMap(const PageRecord& page, int width, int height,
                    const TreeItemHandlers& handlers) {
  constexpr int kScrollBarRoom = 12;
  Layout map = Layout(LayoutType::VerticalList, NodeId(MarklistNode::TreeMap)[page.index])
                   .Size(width, height)
                   .Set({PropertyId::ListSpacing, 0})
                   .Set({PropertyId::Clip, true});
  TreeBuilder(width - kScrollBarRoom, handlers).AddItems(map, page, 0);
  return map;
}

bool CanBeFavourite(const ControlRecord& control) {
  const Ref<PageRecord> page = FindPageRecordByPageId(control.page);
  return page && page->form_set.guid == engine::kBoardFormSetGuid && IsListed(control);
}

}  // namespace frontend
