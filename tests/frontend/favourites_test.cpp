#include "frontend/favourites/favourites_page.h"

#include <algorithm>

#include "frontend/bridge/page_records.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"
#include "tests/frontend/board_pages_fixture.h"

namespace {

using frontend::LayoutNode;
using frontend::MarklistNode;
using frontend::NodeId;
using host::kEnter;

class Favourites : public BoardPagesTest {
 protected:
  bool OpenMarklist() {
    machine.Press(SCAN_F3);
    return Shows("Setup Tree Map");
  }

  static std::string TextOf(const LayoutNode& node) {
    const std::u16string* text = node.shown_value.AsText();
    return text != nullptr ? tests::Utf8(*text) : "";
  }

  // The items of the favourites list, as they are shown.
  static std::vector<std::string> Listed() {
    std::vector<std::string> texts;
    for (const auto& item : Node(MarklistNode::FavouritesList).children()) {
      texts.push_back(TextOf(*item));
    }
    return texts;
  }

  static std::string Focused() {
    const LayoutNode* focus = frontend::FocusedNode();
    return focus != nullptr ? TextOf(*focus) : "";
  }

  Bytes StoredMarklist() { return machine.variables().Get(frontend::kMarklistVariable); }
};

TEST_F(Favourites, Pictures) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(OpenMarklist());
  SavePicture("marklist");
  machine.Press({SCAN_DOWN, SCAN_DOWN, SCAN_DOWN});
  SavePicture("marklist_down");
  std::cout << testing::PrintToString(Listed()) << " focus " << Focused() << "\n";
  Click(NodeId(MarklistNode::PageButton)[frontend::FindPageRecordByFormId(engine::BoardForm::Advanced)->index]);
  Click(MarklistNode::ExpandAll);
  SavePicture("marklist_expanded");
  std::cout << " focus " << Focused() << "\n";
}

}  // namespace
