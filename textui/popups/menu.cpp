#include "textui/popups/menu.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "textui/popups/modal_loop.h"
#include "textui/popups/popup_list.h"
#include "textui/screen/text_console.h"

namespace textui {
namespace {

bool SameItem(const PostMenuItem& a, const PostMenuItem& b) {
  return a.string_id == b.string_id && a.kind == b.kind && a.hot_key == b.hot_key &&
         a.callback == b.callback && a.context == b.context;
}

// The caller's indexes in the shown order, hidden items last.
std::vector<uint16_t> OrderItems(std::span<PostMenuItem> items) {
  std::vector<uint16_t> order;
  std::vector<uint16_t> hidden;
  for (size_t i = 0; i < items.size(); ++i) {
    PostMenuItem& item = items[i];
    if (item.string_id == PostMenuItem::kHidden && !IsHidden(item))
      item.kind = MenuItemKind::Hidden;
    (IsHidden(item) ? hidden : order).push_back(static_cast<uint16_t>(i));
  }
  order.insert(order.end(), hidden.begin(), hidden.end());
  return order;
}

class Menu {
 public:
  Menu(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
       std::span<PostMenuItem> items)
      : strings_(strings), title_(title), items_(items) {
    LoadTitle();
    if (help != 0) list_.SetLegend(engine::GetHiiString(strings, help).value_or(u""));
    list_.SetCallback([this](uint16_t* chosen) { MenuItemCallback(chosen); });
    RebuildMenuItems();
  }

  EFI_STATUS Run(uint16_t& selected) {
    if (list_.CanSelect(selected)) {
      list_.Select(selected);
    } else if (!list_.CanSelect(0)) {
      list_.SelectNext();
    }
    TRY(RunModalLoop([this] { list_.Draw(); },
                     [&](InputAction& action) {
                       HandleAction(action);
                       selected = order_[list_.selected()];
                       return outcome_.has_value();
                     }));
    return outcome_.value_or(EFI_ABORTED);
  }

 private:
  void LoadTitle() {
    if (title_ != 0) list_.SetListTitle(strings_, title_);
  }

  void RebuildMenuItems() {
    order_ = OrderItems(items_);
    std::vector<PostMenuItem> shown;
    shown.reserve(order_.size());
    for (const uint16_t index : order_) shown.push_back(items_[index]);
    list_.SetItems(strings_, std::move(shown));
  }

  bool ItemsChanged() const {
    for (size_t i = 0; i < order_.size(); ++i) {
      if (!SameItem(list_.items()[i], items_[order_[i]])) return true;
    }
    return false;
  }

  void RefreshMenuItems() {
    if (!ItemsChanged()) return;
    const uint16_t before = list_.selected();
    RebuildMenuItems();
    list_.Select(before);
    const PostMenuItem& item = list_.items()[list_.selected()];
    if (IsHidden(item) && item.callback == nullptr) {
      outcome_ = EFI_SUCCESS;
    } else if (!list_.CanSelect(list_.selected())) {
      list_.SelectNext();
    }
  }

  void MenuItemCallback(uint16_t* chosen) {
    if (chosen == nullptr) return;
    const PostMenuItem item = list_.items()[*chosen];
    if (item.callback == nullptr) {
      outcome_ = EFI_SUCCESS;
      return;
    }
    item.callback(item.context, &list_, chosen);
    RefreshMenuItems();
  }

  bool IsEscape(const InputAction& action) const {
    const EngineAction code = action.Code();
    if (action.kind == ActionKind::Key) return code == EngineAction::Escape;
    return engine::State().post_state == PostState::GraphicalSetup &&
           (code == EngineAction::Escape || code == EngineAction::PointerClick) &&
           !list_.rect().Contains(action.pointer.x, action.pointer.y);
  }

  void HandleAction(InputAction& action) {
    list_.HandleAction(action);
    bool has_abort_key = false;
    for (const PostMenuItem& item : list_.items()) {
      if (item.kind != MenuItemKind::AbortKey) continue;
      has_abort_key = true;
      if (action.Matches(item.hot_key)) outcome_ = EFI_ABORTED;
    }
    if (!has_abort_key && IsEscape(action)) outcome_ = EFI_ABORTED;
    if (!outcome_ && action.Code() == EngineAction::Enter) {
      LoadTitle();
      RefreshMenuItems();
    }
  }

  EFI_HII_HANDLE strings_;
  EFI_STRING_ID title_;
  std::span<PostMenuItem> items_;
  std::vector<uint16_t> order_;  // For each entry of the list, its index in `items_`.
  PopupList list_;
  std::optional<EFI_STATUS> outcome_;
};

}  // namespace

EFI_STATUS ShowTextMenuPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                             std::span<PostMenuItem> items, uint16_t& selected) {
  const auto order = OrderItems(items);
  if (order.empty() || IsHidden(items[order.front()])) return EFI_UNSUPPORTED;
  TRY(CheckKeysCanArrive());
  const ScopedTextConsole visible;
  return Menu(strings != nullptr ? strings : engine::OwnStrings(), title, help, items)
      .Run(selected);
}

}  // namespace textui
