#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/core/property.h"
#include "gui/widgets/item_event.h"
#include "gui/widgets/item_list.h"
#include "gui/widgets/item_value.h"
#include "gui/widgets/panel.h"
#include "gui/widgets/widget_style.h"

struct KeyRecord;

namespace gui {

enum class WidgetState : uint8_t { Normal = 0, Disabled = 1, Hidden = 2 };

// The size, before scaling, of a widget's text until its properties give another.
inline constexpr int kDefaultTextSize = 20;

// The edge of a viewport at which an item comes to rest.
enum class ScrollEdge : uint8_t { Start = 1, End = 2 };

// The base of every widget and container. An owner makes one with `parent.AddView<T>()` and then
// calls, in this order: SetCallbackContext, ApplyProperties, SetCallback, SetItemList,
// SetValueKind, Bind, SetFocusable, SetState and UpdateFocusEntry. The last six may be repeated.
//
// A bare widget has no padding and paints nothing. It keeps track of hover and focus but does not
// show them; CInteractiveWidget does.
class CWidget : public CPanel {
 public:
  explicit CWidget(CLayer& parent);
  ~CWidget() override;

  CWidget* AsWidget() final { return this; }

  // ---- Set-up ----

  // An override calls its base first, and then reads its own ids from the same list.
  virtual void ApplyProperties(Properties properties);

  // Changes show with the next RefreshAppearance.
  WidgetStyle& GetStyle() { return style_; }
  const WidgetStyle& GetStyle() const { return style_; }

  // Where child widgets go; null for a widget that takes none.
  virtual CLayer* GetContentLayer() { return nullptr; }

  // ---- The item ----

  void SetCallbackContext(ItemContext* context);
  ItemContext* GetCallbackContext() const { return context_.get(); }
  void SetCallback(ItemCallback callback) { callback_ = std::move(callback); }
  // In place of both, for a widget that is a part of another one.
  void ReportTo(std::function<void(ItemEvent&)> owner);

  virtual void SetItemList(ItemList list) { item_list_ = std::move(list); }
  const ItemList& GetItemList() const { return item_list_; }

  virtual void SetValueKind(ValueKind kind) { value_kind_ = kind; }
  ValueKind GetValueKind() const { return value_kind_; }

  virtual void Bind(ItemValue value) { value_ = std::move(value); }
  const ItemValue& GetValue() const { return value_; }

  // That of the item list's number limits; without any, decimal as suits the value kind.
  NumericDisplay GetNumericDisplay() const;
  std::u16string GetValueText() const;

  // What a click or Enter does.
  virtual void Activate() {}
  // While a user is in the middle of changing the value: typing, or in an open list or pop-up.
  // Nothing may rebuild the widget then, or what has been entered is lost.
  virtual bool IsEditing() const { return false; }

  // ---- State and look ----

  virtual void SetState(WidgetState state);
  WidgetState GetState() const { return state_; }
  bool IsEnabled() const { return state_ == WidgetState::Normal; }

  void SetFocusable(bool focusable) { GetLayer().SetFocusable(focusable); }
  // Enters a focusable widget in the focus chain, or updates its entry for its state.
  void UpdateFocusEntry();

  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  // Carries its container's focus mark, as the tab of the shown page does.
  bool IsSelected() const { return GetLayer().GetFocusMark(); }
  // Looks disabled, in the classes that use GetMarkedLook, but goes on working.
  bool IsDimmed() const { return dimmed_; }
  void SetDimmed(bool dimmed) { dimmed_ = dimmed; }

  Look GetLook() const;
  // The same, but dimmed counts as disabled and selected as focused.
  Look GetMarkedLook() const;

  // Shows the look in force. The base changes the box's colours.
  virtual void RefreshAppearance();

  // ---- Input ----

  void OnPointerOver(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  // Turns the navigation keys into events for the container.
  bool OnAction(EngineAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  // Passes focus events on, and drops the rest.
  void HandleEvent(LayerEvent event) override;
  void OnRemoved() override;

 protected:
  // For classes that show hover or focus without telling their container.
  void SetHovered(bool hovered) { hovered_ = hovered; }
  void SetFocused(bool focused) { focused_ = focused; }

  // The widget's size less its margins.
  int GetInnerWidth() const { return GetLayer().GetWidth() - 2 * GetPaddedLayer().GetX(); }
  int GetInnerHeight() const { return GetLayer().GetHeight() - 2 * GetPaddedLayer().GetY(); }

  // Puts a look's text colour on `text_layer` and its background on the own layer. Only the normal
  // look can make the background transparent.
  void ShowTextLook(Look look, CLayer& text_layer);

  // Each of these asks more than the one before: somebody listens; the widget stands for an item
  // (or is a part of another widget); it can take the focus.
  bool HasCallback() const { return static_cast<bool>(callback_); }
  bool HasItem() const { return HasCallback() && (is_part_ || context_); }
  bool HasActiveItem() const { return HasItem() && GetLayer().GetFocusable(); }

  // Calls the callback, if there is one. The widget is still whole afterwards, but it may have
  // been rebound or taken out of the scene.
  void Report(ItemEvent& event);
  void Report(ItemEventCode code, ItemValue value = {});

  // The key being dispatched.
  static const KeyRecord& GetKeyRecord();
  static char16_t GetKeyChar();
  static uint16_t GetKeyScanCode();

  // A container's answer to FocusGained: remembers which of its layers the event came through, and
  // passes it on as its own.
  void RecordFocusPath();

  // Has the parent's layout put the widget, which may have been raised, back in its place. Returns
  // false when the parent has no layout.
  bool RelinkAmongSiblings();

  // Moves `moving` so that `item` lies `margin` pixels inside an edge of `viewport`: over 100 ms,
  // or at once (vertically unless told otherwise).
  void ScrollIntoView(CLayer& moving, const CLayer& item, const CLayer& viewport, int margin,
                      Axis axis, ScrollEdge edge);
  void ScrollIntoViewNow(CLayer& moving, const CLayer& item, const CLayer& viewport, int margin,
                         ScrollEdge edge, Axis axis = Axis::Vertical);
  // The same animation, from where the layer is to any position.
  void SlideTo(CLayer& moving, platform::Point position);
  void StopSlide();

 private:
  struct Slide;

  void ApplyToLayer(const PropertyRecord& property);
  void ShowHandCursor(bool hand);

  WidgetStyle style_;
  WidgetState state_ = WidgetState::Normal;
  bool hovered_ = false;
  bool focused_ = false;
  bool dimmed_ = false;
  bool shows_hand_ = false;

  ItemCallback callback_;
  WeakRef<ItemContext> context_;
  bool had_context_ = false;
  bool is_part_ = false;
  ItemList item_list_;
  ValueKind value_kind_ = ValueKind::None;
  ItemValue value_;

  std::unique_ptr<Slide> slide_;  // Few widgets need one.
};

// The layer's view if it is a widget, or exactly of that class. The layer may be null.
CWidget* WidgetOf(const CLayer* layer);

template <typename View>
View* ViewOf(const CLayer* layer) {
  CView* view = layer != nullptr ? layer->GetDelegate() : nullptr;
  return view != nullptr && view->IsClass(View::kClass) ? static_cast<View*>(view) : nullptr;
}

}  // namespace gui
