/*
 * Builds small layer trees under the fixture's root, changes them through the layer calls and
 * checks the geometry, child order, lifetime, notifications, hit results and focus that follow.
 * Geometry and child order are read back straight after the call that changes them. Listener calls
 * and the destruction of removed layers wait for a pass, so those tests call Pass() first. Probe
 * views append words to a shared log, and TakeLog() hands over what has gathered since it was last
 * taken, so the order of the words is part of what is checked.
 */
#include "gui/core/listener.h"
#include "tests/gui/probe_view.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {
namespace {

using gui::Alignment;
using gui::CLayer;
using gui::HitFilter;
using platform::Rect;

// Stacks the visible children from y 0 down, and counts its runs so that a test can put a limit on
// them.
class Column : public gui::CLayout {
 public:
  void Layout(CLayer& owner) override {
    ++runs;
    int y = 0;
    for (CLayer& child : owner.Children()) {
      // A hidden child keeps its old y and takes no room, so the next visible one closes the gap.
      if (!child.GetVisible()) continue;
      child.SetY(y);
      y += child.GetHeight();
    }
  }

  void OnChildRemoved(CLayer& owner, CLayer& child) override {
    // The removed child must still have its size when this is called; the test reads the 30 back
    // later. The layout then runs again, because the rows below have to move up.
    removed_height = child.GetHeight();
    Layout(owner);
  }

  int runs = 0;
  int removed_height = 0;
};

// ProbeLog comes first among the bases, so it is built before the toolkit and destroyed after it.
// Views that go down with the toolkit can still write to the log.
class Layers : public ProbeLog, public ToolkitTest {
 protected:
  ProbeView& AddProbe(CLayer& parent, const char* name, Rect place = {}) {
    return parent.AddView<ProbeView>(name, log_, place);
  }

  // Focus search passes over layers that are hidden or disabled, so the layer is enabled here and
  // a test switches off just the one thing it is about.
  CLayer& AddFocusable(CLayer& parent) {
    CLayer& layer = AddProbe(parent, "item").GetLayer();
    layer.SetFocusable(true);
    layer.SetEnabled(true);
    return layer;
  }
};

TEST_F(Layers, PositionsFollowTheirOrigins) {
  CLayer& parent = AddBox(Root(), 10, 20, 100, 100);
  parent.SetForegroundColour(platform::kWhite);
  CLayer& grandchild = AddBox(AddBox(parent, 1, 2, 50, 50), 3, 4, 5, 5);
  EXPECT_EQ(grandchild.GetForegroundColour(), platform::kWhite);
  parent.SetX(100);
  // Each offset adds to those above it: 100 + 1 + 3 = 104 across and 20 + 2 + 4 = 26 down. The
  // move of the topmost box has to reach two levels below.
  EXPECT_EQ(grandchild.GetBounds(), Rect::At(104, 26, 5, 5));

  CLayer& anchor = AddBox(Root(), 500, 500, 1, 1);
  parent.SetChildOrigin(&anchor);
  CLayer& anchored = AddBox(parent, 7, 7, 1, 1);
  EXPECT_EQ(anchored.GetAbsoluteX(), 507);
  anchor.SetX(600);
  // This passes the x that the layer already has. The 607 is asked for only after this call, so
  // the test does not say whether moving the anchor is enough by itself.
  anchored.SetX(7);
  EXPECT_EQ(anchored.GetAbsoluteX(), 607);
}

TEST_F(Layers, AlignmentAutosizeAndKeepInsideFollowSizes) {
  CLayer& parent = AddBox(Root(), 0, 0, 10, 10);
  CLayer& child = AddBox(parent, 0, 0, 100, 20);
  child.SetMarginY(5);
  child.SetHorizontalAlignment(Alignment::Centre);
  child.SetVerticalAlignment(Alignment::End);
  // Centring gives (301 - 100) / 2 = 100, rounded down, and the end alignment gives 100 - 20 - 5 =
  // 75 with the margin taken off.
  parent.SetSize(301, 100);
  EXPECT_EQ(child.GetBounds(), Rect::At(100, 75, 100, 20));

  CLayer& fitted = AddBox(Root(), 0, 0, 0, 7);
  fitted.SetAutoWidth(true);
  fitted.SetAutoWidthExtra(10);
  AddBox(fitted, 0, 0, 500, 1).SetVisible(false);
  AddBox(fitted, 20, 0, 100, 50);
  CLayer& short_child = AddBox(fitted, 0, 0, 80, 50);
  // The hidden child of 500 does not count. The furthest right edge is 20 + 100 = 120, and the
  // extra 10 makes 130. The height stays 7, since only the width is automatic.
  EXPECT_EQ(fitted.GetBounds(), Rect::At(0, 0, 130, 7));
  // The extra room counts when the size is compared, or every move inside would resize again.
  Pass();
  gui::CListener resized([&] { log_ += "resized "; });
  fitted.Subscribe(resized, gui::kWidthChanged);
  // The right edge of this child moves from 80 to 90, still short of 120, so the width stays 130
  // and the listener must stay silent.
  short_child.SetX(10);
  Pass();
  EXPECT_EQ(TakeLog(), "");

  parent.SetClip(true);
  // The popup's direct parent is a single pixel, so the bounds it is kept in are those of the
  // clipping box further up. It would span 250 to 311 in a box 301 wide, so it moves left to 240,
  // and its y of -3 becomes 0.
  CLayer& popup = AddBox(AddBox(parent, 200, 0, 1, 1), 50, -3, 10, 10);
  popup.SetKeepInside(true);
  popup.SetWidth(61);
  EXPECT_EQ(popup.GetBounds(), Rect::At(240, 0, 61, 10));
}

TEST_F(Layers, ALongListIsLaidOutInAFewRuns) {
  CLayer& list = Root().AddLayer();
  const auto column = MakeRef<Column>();
  list.SetLayout(column);
  list.SetAutoHeight(true);
  for (int row = 0; row < 200; ++row) AddBox(list, 0, 0, 100, 10);
  CLayer& first = *list.GetFirstChild();

  column->runs = 0;
  first.SetHeight(30);
  // Placing the rows moves 199 of them and changes the list's automatic height. If each of those
  // changes started another run, the count would grow with the length of the list.
  EXPECT_LE(column->runs, 4);
  // One row of 30 and 198 rows of 10 lie above the last one: 30 + 1980 = 2010.
  EXPECT_EQ(list.GetLastChild()->GetY(), 2010);
  EXPECT_EQ(list.GetHeight(), 2020);

  first.GetNextSibling()->SetVisible(false);
  EXPECT_EQ(list.GetHeight(), 2010);
  list.RemoveChild(first);
  EXPECT_EQ(column->removed_height, 30);
  EXPECT_EQ(list.GetHeight(), 1980);
}

TEST_F(Layers, OrderChangesKeepTheChildListWhole) {
  CLayer& parent = Root().AddLayer();
  std::vector<CLayer*> child;
  for (uint32_t id = 1; id <= 4; ++id) child.emplace_back(&parent.AddLayer())->SetId(id);
  // Writes the ids as the digits of one number, once along the forward links and once along the
  // backward ones. The backward walk starts with the lowest digit, so both numbers agree only if
  // both sets of links describe the same order.
  const auto order = [&] {
    uint32_t forward = 0;
    for (const CLayer& layer : parent.Children()) forward = forward * 10 + layer.GetId();
    uint32_t backward = 0;
    uint32_t place = 1;
    for (CLayer* layer = parent.GetLastChild(); layer; layer = layer->GetPreviousSibling()) {
      backward += layer->GetId() * std::exchange(place, place * 10);
    }
    EXPECT_EQ(forward, backward);
    return forward;
  };
  child[0]->BringToFront();
  EXPECT_EQ(order(), 2341U);
  child[3]->SendToBack();
  EXPECT_EQ(order(), 4231U);
  // The list names a layer that is no child of this parent, names child[0] twice and leaves out
  // child[1]. From 4231, id 2 keeps its second place while 1, 3 and 4 fill the other places in the
  // order given.
  parent.ReorderChildren(std::array{child[0], &Root(), child[2], child[3], child[0]});
  EXPECT_EQ(order(), 1234U);
  // Adding a layer that already has a parent moves it: it leaves the old child list, yet a search
  // from the root still finds it one level deeper.
  child[1]->AddChild(*child[3]);
  EXPECT_EQ(order(), 123U);
  EXPECT_EQ(Root().FindById(4), child[3]);
}

TEST_F(Layers, ARemovedSubtreeIsCutOffAtOnceAndDestroyedOnceAfterThePass) {
  ProbeView& page = AddProbe(Root(), "page");
  const WeakRef<ProbeView> item = &AddProbe(page.GetLayer(), "item");
  Root().RemoveChild(page.GetLayer());
  // Removing the same layer again before the pass must change nothing; the log later shows one
  // destruction for each view.
  Root().RemoveChild(page.GetLayer());
  // The weak reference to a view deep in the subtree is already empty, although nothing has been
  // destroyed yet.
  EXPECT_FALSE(item);
  EXPECT_EQ(TakeLog(), "");
  Pass();
  EXPECT_EQ(TakeLog(), "page.destroyed item.destroyed ");
}

TEST_F(Layers, ListenersRunOncePerPassForTheChangesInTheirMask) {
  CLayer& layer = AddBox(Root(), 0, 0, 10, 10);
  gui::CListener older([&] { log_ += "older "; });
  std::optional<gui::CListener> newer(std::in_place, [&] {
    log_ += "newer ";
    // Marks the other listener while listeners are being run. After a height change, which is not
    // in its own mask, older still runs in the same pass; after an x change, where it is due
    // anyway, it runs just once.
    older.MarkPending();
  });
  layer.Subscribe(older, gui::kXChanged);
  layer.Subscribe(*newer, gui::kXChanged | gui::kHeightChanged);
  const auto after_pass = [&] { return Pass(), TakeLog(); };

  layer.SetY(5);
  EXPECT_EQ(after_pass(), "");
  layer.SetX(1);
  layer.SetX(2);
  EXPECT_EQ(after_pass(), "newer older ");
  layer.SetHeight(2);
  EXPECT_EQ(after_pass(), "newer older ");
  layer.Unsubscribe(older);
  layer.SetX(3);
  // The x change has already made this listener due. Destroying it before the pass must take it
  // off the list, or the pass would call into a dead object.
  newer.reset();
  EXPECT_EQ(after_pass(), "");
}

TEST_F(Layers, HitTestFindsTheTopmostLayerThatMayBeHit) {
  CLayer& parent = AddBox(Root(), 100, 100, 100, 100);
  parent.SetPointerTarget(true);
  CLayer& lower = AddBox(parent, 0, 0, 150, 50);
  lower.SetPointerTarget(true);
  CLayer& upper = AddBox(parent, 0, 0, 50, 80);
  const auto hit = [&](int x, int y) { return Root().HitTest(x, y, HitFilter::PointerTargets); };

  EXPECT_EQ(Root().HitTest(110, 110, HitFilter::AnyLayer), &upper);
  // The upper box covers this point but is no pointer target, so the search goes on to the box
  // beneath it.
  EXPECT_EQ(hit(110, 110), &lower);
  EXPECT_EQ(hit(110, 160), &parent);
  // The lower box reaches 50 pixels beyond its parent, to x 249, and can be hit there as long as
  // the parent does not clip. The right edge itself, 250, is already outside.
  EXPECT_EQ(hit(249, 110), &lower);
  EXPECT_EQ(hit(250, 110), &Root());
  parent.SetClip(true);
  EXPECT_EQ(hit(249, 110), &Root());
  parent.SetVisible(false);
  EXPECT_EQ(hit(110, 110), &Root());
  EXPECT_EQ(hit(-1, 0), nullptr);
}

TEST_F(Layers, EventsAndInputFindTheirViews) {
  CLayer& outer = AddProbe(Root(), "outer").GetLayer();
  CLayer& bare = outer.AddLayer();
  CLayer& inner = AddProbe(bare, "inner").GetLayer();
  CLayer& plain_view = outer.AddView<gui::CView>().GetLayer();

  inner.PostEvent(gui::LayerEvent::Tab);
  EXPECT_EQ(TakeLog(), "outer.event ");
  outer.BroadcastEvent(gui::LayerEvent::Tab);
  EXPECT_EQ(TakeLog(), "outer.event inner.event ");
  for (CLayer* layer : {&bare, &plain_view}) {
    layer->PointerDown({});
    layer->Click({});
    layer->Drag({});
  }
  // The bare layer passes on only the press, and the plain view passes on the press and the click.
  // If both passed on the click, the log would read down, click, down, click. Neither passes on
  // the drag.
  EXPECT_EQ(TakeLog(), "outer.down outer.down outer.click ");
}

TEST_F(Layers, FocusSearchSkipsWhatCannotTakeItAndPrefersTheFocusChild) {
  CLayer& page = Root().AddLayer();
  AddFocusable(page).SetVisible(false);
  AddFocusable(page).SetEnabled(false);
  CLayer& group = page.AddLayer();
  CLayer& first = AddFocusable(group);
  CLayer& middle = AddFocusable(group);
  CLayer& last = AddFocusable(group);

  EXPECT_EQ(CLayer::FindNextFocusable(&page), &first);
  EXPECT_EQ(CLayer::FindPreviousFocusable(&page), &last);
  group.SetFocusChild(&middle);
  EXPECT_EQ(CLayer::FindNextFocusable(&page), &middle);
  // The page is not inside the group, so it cannot serve as the group's focus child, and the
  // search falls back to the first layer that can take the focus.
  group.SetFocusChild(&page);
  EXPECT_EQ(CLayer::FindNextFocusable(&page), &first);
}

TEST_F(Layers, TheFocusMarkGoesToTheEndOfTheChainEvenIfThatLoops) {
  CLayer& tabs = Root().AddLayer();
  CLayer& group = tabs.AddLayer();
  CLayer& a = AddProbe(group, "a").GetLayer();
  CLayer& b = AddProbe(group, "b").GetLayer();
  tabs.SetFocusChild(&group);
  group.SetFocusChild(&a);
  // Closes the loop: tabs leads to group, group to a, and a back to tabs. The walk has to stop at
  // a, the last layer before the chain repeats. Until tracking is switched on, nothing is marked.
  a.SetFocusChild(&tabs);
  tabs.UpdateSelection();
  EXPECT_EQ(TakeLog(), "");

  tabs.SetFocusMarkTracking(true);
  tabs.UpdateSelection();
  group.SetFocusChild(&b);
  tabs.UpdateSelection();
  EXPECT_EQ(TakeLog(), "a.marked a.unmarked b.marked ");
}

}  // namespace
}  // namespace tests
