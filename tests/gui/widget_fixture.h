#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gui/widgets/selectable_item.h"
#include "gui/widgets/widget.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {

// Stands in for the owner of one widget, and keeps what the widget reports.
struct Item : gui::ItemContext {
  // The codes so far, which are then forgotten.
  std::vector<gui::ItemEventCode> TakeCodes() {
    std::vector<gui::ItemEventCode> codes;
    for (const gui::ItemEvent& event : std::exchange(events, {})) codes.push_back(event.code);
    return codes;
  }

  std::vector<gui::ItemEvent> events;
  std::function<void(gui::ItemEvent&)> react;
};

// What a widget is bound to.
struct Binding {
  gui::ValueKind kind = gui::ValueKind::None;
  gui::ItemValue value = {};
  gui::ItemList list = {};
  bool focusable = false;
  gui::WidgetState state = gui::WidgetState::Normal;
};

inline Binding Text(std::u16string text) { return {gui::ValueKind::Text, std::move(text)}; }

inline Binding TakingFocus(Binding binding) {
  binding.focusable = true;
  return binding;
}

// Builds widgets with the calls that the front end makes, in its order. Each has its own Item.
class WidgetTest : public ToolkitTest {
 public:
  using ToolkitTest::ToolkitTest;

  template <typename Widget>
  Widget& Add(gui::CLayer& parent, const gui::PropertyList& properties, Binding binding = {}) {
    auto& widget = parent.AddView<Widget>();
    Configure(widget, properties, std::move(binding));
    return widget;
  }

  template <typename Widget>
  Widget& Add(gui::CWidget& container, const gui::PropertyList& properties, Binding binding = {}) {
    return Add<Widget>(*container.GetContentLayer(), properties, std::move(binding));
  }

  // The simplest thing that takes the focus.
  gui::CSelectableItem& AddButton(gui::CWidget& container, std::u16string text, int width = 100,
                                  int height = 30);

  static Item& ItemOf(const gui::CWidget& widget) {
    return static_cast<Item&>(*widget.GetCallbackContext());
  }

  // Null when no widget has the keyboard focus.
  static gui::CWidget* Focused();
  static void Focus(const gui::CWidget& widget);

 private:
  void Configure(gui::CWidget& widget, const gui::PropertyList& properties, Binding binding);

  std::deque<Item> items_;
};

// Position and size, followed by other properties.
gui::PropertyList At(int x, int y, int width, int height, const gui::PropertyList& others = {});

}  // namespace tests
