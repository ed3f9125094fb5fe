#pragma once

#include <string_view>

#include "gui/widgets/list_item_label.h"

namespace gui {

// One option of a COptionList. Its background is a box, so that it can have rounded corners.
class COptionRow final : public CListItemLabel {
 public:
  // What the rows of a list have in common.
  struct Pattern {
    WidgetStyle style;
    int least_height = 0;
    int corner_radius = 0;
    int indent = 0;
  };

  explicit COptionRow(CLayer& parent);

  // Takes the height that the option needs at that width.
  void Show(std::u16string_view option, const Pattern& pattern, int width);
  // The list has the keyboard focus; its highlighted row only looks as if it had.
  void SetHighlighted(bool highlighted);

  void RefreshAppearance() override;
};

}  // namespace gui
