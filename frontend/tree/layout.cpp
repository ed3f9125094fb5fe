#include "frontend/tree/layout.h"

#include <algorithm>

#include "base/bytes.h"
#include "engine/hii/strings.h"
#include "frontend/tree/front_end_item.h"
#include "gui/core/front_end.h"

namespace frontend {

using gui::ItemValue;
using gui::PropertyId;

Layout::Layout(LayoutType type, NodeId id) : node_(MakeRef<LayoutNode>(type, id)) {}
Layout::Layout(const Layout& other) = default;
Layout::~Layout() = default;

Layout& Layout::Holding(std::initializer_list<Layout> children) {
  for (const Layout& child : children) Add(child);
  return *this;
}

Layout& Layout::Add(const Layout& child) {
  if (child.wanted_) node_->AppendChildNode(child.node_);
  return *this;
}

Layout& Layout::OnlyIf(bool wanted) {
  wanted_ = wanted;
  return *this;
}

Layout& Layout::At(int x, int y) { return Set({PropertyId::X, x}).Set({PropertyId::Y, y}); }
Layout& Layout::Size(int width, int height) { return Width(width).Height(height); }
Layout& Layout::Width(int width) { return Set({PropertyId::Width, width}); }
Layout& Layout::Height(int height) { return Set({PropertyId::Height, height}); }
Layout& Layout::FullScreen() { return Size(gui::kReferenceWidth, gui::kReferenceHeight); }

Layout& Layout::Square(int side) { return Proportional(side, side); }

Layout& Layout::Proportional(int width, int height) {
  const auto scaled = [](int side) { return std::min(gui::ScaledX(side), gui::ScaledY(side)); };
  node_->properties.emplace_back(PropertyId::Width, scaled(width));
  node_->properties.emplace_back(PropertyId::Height, scaled(height));
  return *this;
}

Layout& Layout::Style(gui::Properties style) {
  BuildPropertyList(node_->properties, style);
  return *this;
}

Layout& Layout::Set(const gui::PropertyRecord& property) { return Style({&property, 1}); }
Layout& Layout::Background(uint32_t colour) { return Set({PropertyId::Background, colour}); }
Layout& Layout::TextColour(uint32_t colour) { return Set({PropertyId::TextColour, colour}); }
Layout& Layout::Picture(ImageId image) { return Set({PropertyId::ImageId, image}); }
Layout& Layout::Icon(ImageId image) { return Set({PropertyId::IconId, image}); }

Layout& Layout::Text(StringId text) {
  return Text([text] { return engine::GetEngineString(text); });
}

Layout& Layout::Text(std::u16string text) {
  return Text([fixed = std::move(text)] { return fixed; });
}

Layout& Layout::Text(std::function<std::u16string()> text) {
  return Value(gui::ValueKind::Text, std::move(text));
}

Layout& Layout::Value(gui::ValueKind kind, std::function<ItemValue()> value) {
  node_->value_kind = kind;
  Item().value = std::move(value);
  return *this;
}

Layout& Layout::List(std::function<gui::ItemList()> list) {
  node_->has_item_list = true;
  Item().list = std::move(list);
  return *this;
}

Layout& Layout::Choices(std::function<std::vector<std::u16string>()> options,
                        std::function<size_t()> chosen) {
  List([texts = std::move(options)] { return gui::ChoiceList{texts()}; });
  return Value(gui::ValueKind::Choice, std::move(chosen));
}

Layout& Layout::ShownIf(std::function<bool()> shown) {
  Item().shown = std::move(shown);
  return *this;
}

Layout& Layout::EnabledIf(std::function<bool()> enabled) {
  Item().enabled = std::move(enabled);
  return *this;
}

Layout& Layout::Focusable(bool focusable) {
  Item().focusable = focusable;
  return *this;
}

Layout& Layout::HidingKeyboard() {
  node_->hides_keyboard = true;
  return *this;
}

Layout& Layout::OnActivate(std::function<void()> handler) {
  return OnCommit([activate = std::move(handler)](const ItemValue& /*value*/) { activate(); });
}

Layout& Layout::OnNumber(std::function<void(uint64_t)> handler) {
  return OnCommit([take = std::move(handler)](const ItemValue& value) {
    if (const auto number = value.AsNumber()) take(*number);
  });
}

Layout& Layout::OnText(std::function<void(const std::u16string&)> handler) {
  return OnCommit([take = std::move(handler)](const ItemValue& value) {
    if (const std::u16string* text = value.AsText()) take(*text);
  });
}

Layout& Layout::OnCommit(std::function<void(const ItemValue&)> handler) {
  ReportingItem().on_commit = std::move(handler);
  return *this;
}

Layout& Layout::OnCancel(std::function<void()> handler) {
  ReportingItem().on_cancel = std::move(handler);
  return *this;
}

Layout& Layout::OnTick(std::function<void()> handler) {
  ReportingItem().on_tick = std::move(handler);
  return *this;
}

Layout& Layout::OnHover(std::function<void(bool)> handler) {
  ReportingItem().on_hover = std::move(handler);
  return Set({PropertyId::ReportHover, true});
}

Layout& Layout::OnFocus(std::function<void(bool)> handler) {
  ReportingItem().on_focus = std::move(handler);
  return *this;
}

Layout& Layout::OnEvent(std::function<bool(LayoutNode&, gui::ItemEvent&)> handler) {
  ReportingItem().on_event = std::move(handler);
  return *this;
}

Layout& Layout::Reporting() {
  node_->reports_events = true;
  return *this;
}

Layout& Layout::StandingFor(Ref<ItemDescriptor> descriptor, gui::ValueKind kind) {
  item_ = nullptr;
  node_->descriptor = std::move(descriptor);
  node_->value_kind = kind;
  return *this;
}

FrontEndItem& Layout::Item() {
  if (item_ == nullptr) {
    const Ref<FrontEndItem> item = MakeRef<FrontEndItem>();
    item_ = item.get();
    node_->descriptor = item;
  }
  return *item_;
}

FrontEndItem& Layout::ReportingItem() { return Reporting().Item(); }

Layout Label(NodeId id) { return Layout(LayoutType::TextLabel, id); }
Layout Button(NodeId id) { return Layout(LayoutType::IconButton, id); }
Layout Image(NodeId id) { return Layout(LayoutType::ImageView, id); }
Layout Group(NodeId id) { return Layout(LayoutType::PageContainer, id); }
Layout Row(NodeId id) { return Layout(LayoutType::RowContainer, id); }
Layout Page(NodeId id) { return Group(id).FullScreen().Reporting(); }
Layout Popup(NodeId id) { return Layout(LayoutType::PopupContainer, id).FullScreen().Reporting(); }

}  // namespace frontend
