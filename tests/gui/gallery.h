#pragma once

#include <string>
#include <vector>

#include "tests/gui/widget_fixture.h"

// The gallery draws every widget class in each look, and saves build/pictures/gallery-*.png.
namespace tests {

// The room for one widget, on the reference screen.
inline constexpr int kExhibitWidth = 160;
inline constexpr int kExhibitHeight = 56;
inline constexpr int kExhibitGap = 5;

struct Exhibit {
  const char16_t* name;
  // How many of the five looks can be told apart.
  int distinct_looks;
  // Builds the widget in `cell`, and returns the one that is to get the focus, the pointer and the
  // state: for a container, one of its children.
  gui::CWidget& (*build)(WidgetTest& test, gui::CLayer& cell);
  // Rows of the gallery that its cells span.
  int rows = 1;
};

// The height of an exhibit's cell on the reference screen.
constexpr int ExhibitHeight(int rows) { return rows * kExhibitHeight + (rows - 1) * kExhibitGap; }

// The cell's size and the gallery's text size and colours for all five looks, then `others`.
gui::PropertyList ExhibitProperties(const gui::PropertyList& others = {});

class GalleryTest : public WidgetTest {
 protected:
  // Shows up to twelve exhibits at the reference size and on a larger screen.
  void ShowGallery(const std::string& name, const std::vector<Exhibit>& exhibits);

 private:
  void ShowExhibit(const Exhibit& exhibit, int row);
  void AddCaption(std::u16string text, int column, int y);
};

}  // namespace tests
