#pragma once

#include <cstddef>
#include <vector>

#include "gui/widgets/list_scroller.h"
#include "gui/widgets/option_row.h"

namespace gui {

// The options of a ChoiceList as a scrolling column, one of them highlighted. Enter or a click
// reports Commit with the option's index, + and - step and commit at once, and Esc reports Cancel.
// In a modal pop-up the choice goes to FrontEnd::ChooseInListPopup instead.
//
// Unless ListAutoSize is off, the list is as high as its first ten rows. FixedHeight is a row's
// least height and TextX its indent.
class COptionList final : public CWidget {
 public:
  static constexpr size_t kPageSize = 10;

  // A drop-down reports to its combo box even in a modal pop-up.
  enum class Role : uint8_t { StandAlone, DropDown };

  explicit COptionList(CLayer& parent, Role role = Role::StandAlone);

  size_t GetRowCount() const { return rows_.size(); }
  COptionRow& GetRow(size_t index) const { return *rows_[index]; }
  size_t GetHighlightedIndex() const { return highlighted_; }
  // Without scrolling visibly. Nothing for an index that has no row.
  void Highlight(size_t index);
  // Follows the keyboard focus by itself; a combo box keeps the focus, and calls this.
  void ShowHighlight(bool shown);

  void ApplyProperties(Properties properties) override;
  void SetItemList(ItemList list) override;
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &scroller_.GetScrolledLayer(); }

  bool OnAction(EngineAction action) override;
  void OnReleasedElsewhere(const PointerInput& input) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void BuildRows();
  bool Navigate(EngineAction action);
  void PageUp();
  void PageDown();
  void StepAndCommit(size_t index);
  void CommitChoice(size_t index);
  void Cancel();

  bool IsBeyond(size_t index, ScrollEdge edge) const;
  void SetHighlightedIndex(size_t index);
  void MoveHighlight(size_t index);
  void RevealHighlightNow();

  Role role_;
  CListScroller& scroller_;
  std::vector<COptionRow*> rows_;
  COptionRow::Pattern pattern_;
  size_t committed_ = 0;
  size_t highlighted_ = 0;
  bool highlight_shown_ = false;
  bool fits_rows_ = true;
  bool cancels_on_outside_press_ = false;
};

}  // namespace gui
