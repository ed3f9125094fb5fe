#pragma once

#include <cstdint>
#include <functional>

#include "base/ref.h"
#include "gui/widgets/item_value.h"
#include "protocols/engine_action.h"

namespace gui {

// Keys that no widget wants are reported under the number of their engine action, so the first
// codes are shared with those, and every number not named here is a key.
enum class ItemEventCode : uint32_t {
  Left = 1,
  Right = 2,
  RowFocus = 3,  // No value: a widget of the row gained the focus. kRowFocusLost: it lost it.
  Commit = 9,    // With the new value; without one for a button or a cancelled editor.
  Cancel = 13,
  Tick = 23,  // No value from a page's timer; kEditorOpened or kEditorClosed from an editor.
  FocusGained = 26,
  FocusLost = 27,
  PointerEntered = 28,
  PointerLeft = 29,
  FocusedItem = 30,
  EditStarted = 31,
  LabelClicked = 32,
};

constexpr ItemEventCode KeyEventCode(EngineAction action) {
  return static_cast<ItemEventCode>(action);
}

inline constexpr uint64_t kRowFocusLost = 3;
inline constexpr uint64_t kEditorOpened = 3001;
inline constexpr uint64_t kEditorClosed = 3002;

// The base of whatever a widget stands for in its owner's world. Widgets watch it without keeping
// it, so it may be a plain member or live in a unique_ptr, and may go before its widget does.
class ItemContext : public RefCounted {
 public:
  // A password field normally reports each key and nothing on Enter. This item wants the whole
  // text on Enter.
  virtual bool WantsPasswordCommit() const { return false; }
};

struct ItemEvent {
  // Put in place of a typed character by an owner that does not accept it.
  static constexpr char16_t kRefusedCharacter = 0x2000;

  ItemEventCode code;
  ItemValue value = {};
  // FocusedItem: the item that now holds the focus.
  ItemContext* focused_item = nullptr;
  // A key typed into a password field. The owner may replace it.
  char16_t character = 0;
  // A key offered by a page container. The owner sets this to keep it from going further up.
  bool handled = false;
};

// How a widget reports to its owner. The owner may rebind or remove the widget, or its whole page,
// from inside the call. `context` is null for a widget that has no item.
using ItemCallback = std::function<void(ItemContext* context, ItemEvent& event)>;

}  // namespace gui
