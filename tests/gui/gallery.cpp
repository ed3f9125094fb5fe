/*
 * Draws widgets in five looks side by side and checks the result by its pixels. For each screen
 * size ShowGallery reopens the toolkit, lays out captions and lets ShowExhibit build, draw and
 * compare one row of cells per exhibit, then saves the picture. Reopening comes first because the
 * root's size and the scaled measures have to belong to the new screen.
 */
#include "tests/gui/gallery.h"

#include <set>

#include "gui/widgets/text_label.h"

namespace tests {
namespace {

using enum gui::PropertyId;
using gui::Look;
using gui::ScaledX;
using gui::ScaledY;

constexpr platform::Colour kWall = 0xFF14181E;
constexpr platform::Colour kCell = 0xFF232A34;
constexpr int kGap = kExhibitGap;
constexpr int kHeadingHeight = 26;
constexpr gui::PerLook<const char16_t*> kLookNames{
    {u"normal", u"focused", u"disabled", u"hover", u"hover and focused"}};

// Column 0 holds the exhibits' names and columns 1 to 5 the looks. The last starts at 20 + 5 * 165
// = 845 and ends at 1005, just inside a width of 1024.
int ColumnX(int column) { return ScaledX(20 + column * (kExhibitWidth + kGap)); }

// Calls the widget's own handlers and leaves the focus chain out, so that several cells can look
// focused at once.
void GiveLook(gui::CWidget& widget, Look look) {
  if (look == Look::Disabled) widget.SetState(gui::WidgetState::Disabled);
  if (look == Look::Focused || look == Look::HoverFocused) widget.OnFocusIn();
  if (look == Look::Hover || look == Look::HoverFocused) widget.OnPointerOver({});
}

}  // namespace

gui::PropertyList ExhibitProperties(const gui::PropertyList& others) {
  gui::PropertyList properties{
      {Width, ScaledX(kExhibitWidth)}, {Height, ScaledY(kExhibitHeight)},
      {TextSize, ScaledY(15)},         {TextColour, platform::kWhite},
      {TextColourFocused, 0xFFF2B700}, {TextColourDisabled, 0xFF727271},
      {TextColourHover, 0xFF1CECFE},   {TextColourHoverFocused, 0xFFFFE080},
  };
  properties.insert(properties.end(), others.begin(), others.end());
  return properties;
}

void GalleryTest::ShowGallery(const std::string& name, const std::vector<Exhibit>& exhibits) {
  for (const host::Display::Size screen : {host::Display::Size{1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(screen.width);
    Reopen(screen);
    AddBox(Root(), 0, 0, Root().GetWidth(), Root().GetHeight(), kWall);
    for (const Look look : gui::kLooks) AddCaption(kLookNames[look], 1 + Raw(look), ScaledY(kGap));
    int row = 0;
    for (const Exhibit& exhibit : exhibits) {
      ShowExhibit(exhibit, row);
      // An exhibit of 2 rows is 2 * 56 + 5 = 117 high, and the next one starts 2 * 61 = 122 lower,
      // which keeps the gap of 5.
      row += exhibit.rows;
    }
    SavePicture("gallery-" + name + "-" + std::to_string(screen.width));
    ExpectNoStalePixels();
  }
}

void GalleryTest::ShowExhibit(const Exhibit& exhibit, int row) {
  SCOPED_TRACE(testing::PrintToString(std::u16string(exhibit.name)));
  const int y = ScaledY(kHeadingHeight + row * (kExhibitHeight + kGap));
  AddCaption(exhibit.name, 0, y);

  std::vector<platform::Rect> cells;
  for (const Look look : gui::kLooks) {
    gui::CLayer& cell = AddBox(Root(), ColumnX(1 + Raw(look)), y, ScaledX(kExhibitWidth),
                               ScaledY(ExhibitHeight(exhibit.rows)), kCell);
    GiveLook(exhibit.build(*this, cell), look);
    cells.push_back(cell.GetBounds());
  }
  Draw();

  // Equal pictures collapse in the set, so its size is the number of looks that can be told apart.
  // If hovering changed nothing, 3 would remain of 5.
  std::set<std::vector<uint32_t>> pictures;
  for (const platform::Rect& cell : cells) {
    std::vector<uint32_t> pixels;
    for (int line = cell.top; line < cell.bottom; ++line) {
      const uint32_t* start = &firmware_.display().pixels()[line * Root().GetWidth() + cell.left];
      pixels.insert(pixels.end(), start, start + cell.Width());
    }
    pictures.insert(std::move(pixels));
  }
  EXPECT_EQ(static_cast<int>(pictures.size()), exhibit.distinct_looks);
  // An empty cell would pass the count above when only one look is expected, so some pixel must
  // differ from the cell's colour.
  EXPECT_LT(CountPixels(cells[0], kCell), cells[0].Width() * cells[0].Height()) << "it is blank";
}

void GalleryTest::AddCaption(std::u16string text, int column, int y) {
  Add<gui::CTextLabel>(Root(),
                       At(ColumnX(column), y, ScaledX(kExhibitWidth), ScaledY(20),
                          {{TextSize, ScaledY(12)}, {TextColour, 0xFF9E9E9E}}),
                       Text(std::move(text)));
}

}  // namespace tests
