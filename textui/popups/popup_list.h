#pragma once

#include <functional>
#include <span>
#include <vector>

#include "textui/popups/popup_window.h"

namespace textui {

// A scrollable list from which one entry is picked: a question's options, or the items of a menu
// with their separators, disabled entries and hot keys.
class PopupList : public PopupWindow {
 public:
  // Gets the chosen entry's index, or null after Esc. It may change the list.
  using Callback = std::function<void(uint16_t* chosen)>;

  // Lists the options of a one-of, checkbox or ordered list under its prompt. Saves the screen.
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  // Replaces the options' texts, as when they are reordered; the size stays.
  void SetOptionTexts(std::span<const EFI_STRING_ID> texts);
  // Makes the list a menu, sized for the items and for the title and legend that it has by then.
  // Hidden items must come last. Saves the screen; a later call takes the old menu off it.
  void SetItems(EFI_HII_HANDLE strings, std::vector<PostMenuItem> items);
  void SetListTitle(EFI_HII_HANDLE strings, EFI_STRING_ID id);

  void Select(size_t index);
  // Moves to the next entry that can be chosen, round the end; stays when there is none.
  void SelectNext() { Step(Direction::Down); }
  bool CanSelect(size_t index) const;

  uint16_t selected() const { return selected_; }
  size_t first_visible() const { return first_visible_; }
  std::span<const PostMenuItem> items() const { return items_; }
  // How many entries are not hidden.
  size_t shown_count() const { return shown_count_; }

 private:
  enum class Direction { Up, Down };

  bool IsMenu() const { return style_ == Style::Boxed; }
  bool IsSeparator(size_t index) const;
  size_t VisibleRows() const;
  void FinishListSetup();
  void ScrollToSelection();
  void DrawEntry(size_t index, size_t row, bool scroll_bar) const;
  void DrawScrollBar() const;
  void Step(Direction direction);
  void TakeHotKey(const InputAction& action);
  void Report(uint16_t* chosen);

  Callback callback_;
  EFI_HII_HANDLE strings_ = nullptr;
  std::vector<PostMenuItem> items_;  // Options are plain items.
  size_t shown_count_ = 0;
  uint16_t selected_ = 0;
  size_t first_visible_ = 0;
};

constexpr bool IsHidden(const PostMenuItem& item) {
  return item.kind == MenuItemKind::Hidden || item.kind == MenuItemKind::AbortKey;
}

}  // namespace textui
