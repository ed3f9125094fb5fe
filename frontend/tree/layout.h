#pragma once

// The language in which pages are written down. Positions and sizes are for 1024 x 768.
//
//   Ref<LayoutNode> BuildExample() {
//     return Screen().OnCancel(ClosePage).Holding({
//         Title(Node::Title).At(24, 96).Width(600).Text(StringId::Error),
//         PushButton(StringId::Ok, ClosePage).At(520, 534),
//     });
//   }

#include <functional>
#include <initializer_list>
#include <string>

#include "frontend/tree/layout_node.h"
#include "uefi/types.h"

// A picture of the GUI image package. The enumerators are in "generated/image_ids.h".
enum class ImageId : uint16_t;

namespace frontend {

class FrontEndItem;

// Builds one node. Later settings override earlier ones, so a style comes first.
class Layout {
 public:
  explicit Layout(LayoutType type, NodeId id = {});
  Layout(const Layout& other);
  ~Layout();

  operator Ref<LayoutNode>() const { return node_; }
  LayoutNode& node() const { return *node_; }

  // ---- Nesting ----
  Layout& Holding(std::initializer_list<Layout> children);
  Layout& Add(const Layout& child);
  // Leaves the node out of its parent altogether unless the condition holds.
  Layout& OnlyIf(bool wanted);
  bool wanted() const { return wanted_; }

  // ---- Geometry and look ----
  Layout& At(int x, int y);
  Layout& Size(int width, int height);
  // Stays square on a screen of another shape.
  Layout& Square(int side);
  // Keeps its proportions there.
  Layout& Proportional(int width, int height);
  Layout& Width(int width);
  Layout& Height(int height);
  Layout& FullScreen();
  Layout& Style(gui::Properties style);
  Layout& Set(const gui::PropertyRecord& property);
  Layout& Background(uint32_t colour);
  Layout& TextColour(uint32_t colour);
  Layout& Picture(ImageId image);
  Layout& Icon(ImageId image);

  // ---- What it shows; functions are asked again at each refresh ----
  Layout& Text(StringId text);
  Layout& Text(std::u16string text);
  Layout& Text(std::function<std::u16string()> text);
  Layout& Value(gui::ValueKind kind, std::function<gui::ItemValue()> value);
  Layout& List(std::function<gui::ItemList()> list);
  // An option list or a combo box: the options, and the index of the chosen one.
  Layout& Choices(std::function<std::vector<std::u16string>()> options,
                  std::function<size_t()> chosen);
  Layout& ShownIf(std::function<bool()> shown);
  Layout& EnabledIf(std::function<bool()> enabled);
  Layout& Focusable(bool focusable);
  // Of a page's root.
  Layout& HidingKeyboard();

  // ---- What it does ----
  // A click or Enter.
  Layout& OnActivate(std::function<void()> handler);
  // A committed number, option index or switch state; and a committed text.
  Layout& OnNumber(std::function<void(uint64_t)> handler);
  Layout& OnText(std::function<void(const std::u16string&)> handler);
  Layout& OnCommit(std::function<void(const gui::ItemValue&)> handler);
  // Esc.
  Layout& OnCancel(std::function<void()> handler);
  // Of a page's root once a second while it is shown; of any container for its TickPeriod.
  Layout& OnTick(std::function<void()> handler);
  Layout& OnHover(std::function<void(bool entered)> handler);
  Layout& OnFocus(std::function<void(bool gained)> handler);
  // Sees every event first, and returns whether it has dealt with it.
  Layout& OnEvent(std::function<bool(LayoutNode&, gui::ItemEvent&)> handler);
  // Without a handler of its own: a container whose unused keys reach the hot keys.
  Layout& Reporting();

  // Gives the node a descriptor of another class, in place of all of the last two groups.
  Layout& StandingFor(Ref<ItemDescriptor> descriptor, gui::ValueKind kind = gui::ValueKind::None);

 private:
  FrontEndItem& Item();
  FrontEndItem& ReportingItem();

  Ref<LayoutNode> node_;
  FrontEndItem* item_ = nullptr;
  bool wanted_ = true;
};

// The common widgets; Layout(LayoutType::..., id) makes the others.
Layout Label(NodeId id = {});
Layout Button(NodeId id = {});
Layout Image(NodeId id = {});
Layout Group(NodeId id = {});
Layout Row(NodeId id = {});
// The roots of a page and of a pop-up: they fill the screen, and pass unused keys to the hot keys.
Layout Page(NodeId id = {});
Layout Popup(NodeId id = {});

}  // namespace frontend
