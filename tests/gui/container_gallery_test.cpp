/*
 * Builds small samples of containers, labels and items and passes their builders to ShowGallery in
 * one table. Each builder takes the test and a cell, adds its widgets beneath that cell and
 * returns one of them: the sample itself for the box, label and item, and something inside the
 * container for the others. The page and list builders are templates, so a container type can join
 * the table without a builder of its own as long as it accepts the same properties and children.
 */
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/page_container_variant.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/setup_page_container.h"
#include "gui/widgets/tree_node_container.h"
#include "gui/widgets/vertical_list_container.h"
#include "tests/gui/gallery.h"

namespace gui {
namespace {

using enum PropertyId;
using tests::ExhibitProperties;
using tests::GalleryTest;
using tests::WidgetTest;

// Callers give the width unscaled, since ScaledX is applied here.
CWidget& AddItem(WidgetTest& test, CWidget& container, const char16_t* text, int width = 70) {
  return test.Add<CSelectableItem>(container,
                                   ExhibitProperties({{Width, ScaledX(width)}, {Height, 0}}),
                                   tests::TakingFocus(tests::Text(text)));
}

CWidget& Box(WidgetTest& test, CLayer& cell) {
  auto& box =
      test.Add<CInteractiveWidget>(cell, ExhibitProperties({{BoxFill, true},
                                                            {BoxOutline, true},
                                                            {BoxGlow, true},
                                                            {OutlineColourFocused, 0xFFF2B700},
                                                            {FillColourHoverFocused, 0x66FFFFFF}}));
  // Naming two members keeps the fill and outline that the properties produced, while the
  // remaining members go back to their defaults.
  box.SetBox({box.GetBox().fill, box.GetBox().outline});
  return box;
}

// Mixes Cyrillic, Chinese and Latin letters in a single string, so glyphs from several scripts and
// text that is too long are drawn together.
CWidget& Label(WidgetTest& test, CLayer& cell) {
  return test.Add<CTextLabel>(
      cell, ExhibitProperties(),
      tests::Text(u"Текст, 文字 and far more words than any label has room for"));
}

CWidget& Item(WidgetTest& test, CLayer& cell) {
  return test.Add<CSelectableItem>(cell, ExhibitProperties({{BackgroundFocused, 0xFF35506E}}),
                                   tests::Text(u"Selectable"));
}

template <typename Container>
CWidget& Page(WidgetTest& test, CLayer& cell) {
  auto& page = test.Add<Container>(cell, ExhibitProperties({{Background, 0xFF2B2C2D}}));
  return AddItem(test, page, u"On a page", 150);
}

template <typename List>
CWidget& ListOf(WidgetTest& test, CLayer& cell) {
  // The reference to the first item is returned after three siblings have been added, so adding
  // children must not move existing ones.
  auto& list = test.Add<List>(cell, ExhibitProperties());
  CWidget& first = AddItem(test, list, u"Main");
  for (const char16_t* text : {u"Boot", u"Monitor", u"Exit"}) AddItem(test, list, text);
  return first;
}

// Returns the second item, unlike ListOf, which returns the first.
CWidget& Row(WidgetTest& test, CLayer& cell) {
  auto& row = test.Add<CRowContainer>(cell, ExhibitProperties({{BackgroundFocused, 0xFF35506E},
                                                               {BackgroundHover, 0xFF303A46},
                                                               {StartX, 5},
                                                               {StartY, 15}}));
  AddItem(test, row, u"Prompt");
  return AddItem(test, row, u"Value");
}

CWidget& Tree(WidgetTest& test, CLayer& cell) {
  const PropertyList properties = ExhibitProperties({{AutoHeight, true}, {Expandable, true}});
  auto& parent = test.Add<CTreeNodeContainer>(cell, properties, tests::Text(u"Advanced"));
  auto& child = test.Add<CTreeNodeContainer>(parent, properties, tests::Text(u"CPU"));
  // The returned child sits inside this node, so the node is opened for it.
  parent.Expand();
  return child;
}

TEST_F(GalleryTest, LabelsAndContainers) {
  ShowGallery("containers", {
                                {u"Panel", 5, Box},
                                {u"Text label", 5, Label},
                                {u"Selectable item", 5, Item},
                                {u"Page", 5, Page<CPageContainer>},
                                {u"Pop-up page", 5, Page<CPageContainerVariant>},
                                {u"Setup frame", 5, Page<CKestoSetupPageContainer>},
                                {u"Vertical list", 5, ListOf<CVerticalListContainer>},
                                {u"Horizontal list", 5, ListOf<CHorizontalListContainer>},
                                {u"Row", 5, Row},
                                {u"Tree node", 4, Tree},
                            });
}

}  // namespace
}  // namespace gui
