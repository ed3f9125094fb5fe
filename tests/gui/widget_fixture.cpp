#include "tests/gui/widget_fixture.h"

#include "gui/input/focus_chain.h"

namespace tests {

using enum gui::PropertyId;

void WidgetTest::Configure(gui::CWidget& widget, const gui::PropertyList& properties,
                           Binding binding) {
  widget.SetCallbackContext(&items_.emplace_back());
  widget.ApplyProperties(properties);
  widget.SetCallback([](gui::ItemContext* context, gui::ItemEvent& event) {
    auto& item = static_cast<Item&>(*context);
    item.events.push_back(event);
    if (item.react) item.react(event);
  });
  widget.SetItemList(std::move(binding.list));
  if (binding.kind != gui::ValueKind::None || !binding.value.IsEmpty()) {
    widget.SetValueKind(binding.kind);
    widget.Bind(std::move(binding.value));
  }
  widget.SetFocusable(binding.focusable);
  widget.SetState(binding.state);
  widget.UpdateFocusEntry();
}

gui::CSelectableItem& WidgetTest::AddButton(gui::CWidget& container, std::u16string text, int width,
                                            int height) {
  return Add<gui::CSelectableItem>(container,
                                   {{Width, width},
                                    {Height, height},
                                    {TextSize, 12},
                                    {TextColour, platform::kWhite},
                                    {TextColourFocused, 0xFFF2B700}},
                                   tests::TakingFocus(Text(std::move(text))));
}

gui::CWidget* WidgetTest::Focused() { return gui::WidgetOf(gui::GetFocusChain().GetCurrent()); }

void WidgetTest::Focus(const gui::CWidget& widget) { gui::GuiSetFocus(&widget.GetLayer()); }

gui::PropertyList At(int x, int y, int width, int height, const gui::PropertyList& others) {
  gui::PropertyList properties{{X, x}, {Y, y}, {Width, width}, {Height, height}};
  properties.insert(properties.end(), others.begin(), others.end());
  return properties;
}

}  // namespace tests
