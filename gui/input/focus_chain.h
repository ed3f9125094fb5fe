#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/ref.h"
#include "protocols/engine_action.h"

namespace gui {

class CLayer;

// "Earlier" and "first" mean added earlier.
enum class FocusQuery : uint8_t {
  EarlierEnabled = 1,
  LaterEnabled = 2,
  First = 3,
  Last = 4,
  LastEnabled = 5,
  FirstEnabled = 6,
  Current = 7,
};

// The layers that can take the keyboard focus, in order, and the one that has it. A layer that is
// removed from the scene leaves the chain by itself, without a FocusOut.
class CFocusChain {
 public:
  CFocusChain();
  ~CFocusChain();

  // Offers the action to the focused layer and then to its ancestors; without a focus, to the
  // shown page.
  void OnKeyAction(EngineAction action);

  // Appends the layer, or only updates its entry.
  void Add(CLayer& layer, bool enabled);
  // Enters the layers, enabled, right after the anchor. Nothing without the anchor's entry.
  void InsertAfter(const CLayer* anchor, std::span<CLayer* const> layers);
  // Drops the entries of the layers. Nothing without the anchor's entry, or the last layer's.
  void RemoveRunAfter(const CLayer* anchor, std::span<CLayer* const> layers);
  // The layers take, in this order, the places that they hold in the chain.
  void ReorderRun(std::span<CLayer* const> layers);
  // The focused layer gets its FocusOut, unless the application is exiting.
  void Clear();

  // Only for a layer with an enabled entry. FocusOut comes before FocusIn, even on the same layer.
  void SetCurrent(CLayer* layer);
  void FocusFirst();
  // FocusFirst, unless an enabled layer has the focus.
  void EnsureFocus();
  void Unfocus(const CLayer& layer);

  // Null when there is no such entry.
  CLayer* Query(FocusQuery query) const;
  CLayer* GetCurrent() const;

  // The last focused layer. Widgets store theirs when they take the focus; containers read it to
  // learn where a focus event came from, and put their own in its place as they pass the event up.
  CLayer* GetFocusAnchor() const;
  void SetFocusAnchor(CLayer* layer);

 private:
  struct Entry {
    WeakRef<CLayer> layer;
    bool enabled;
  };

  int IndexOf(const CLayer* layer) const;
  CLayer* Scan(int start, int step, bool enabled_only) const;
  void DropCurrent();

  std::vector<Entry> entries_;
  WeakRef<CLayer> current_;
  WeakRef<CLayer> anchor_;
};

CFocusChain& GetFocusChain();

inline void GuiAddFocusable(CLayer& layer, bool enabled) { GetFocusChain().Add(layer, enabled); }
inline void GuiSetFocus(CLayer* layer) { GetFocusChain().SetCurrent(layer); }
inline void GuiFocusFirst() { GetFocusChain().FocusFirst(); }
inline void GuiClearFocusChain() { GetFocusChain().Clear(); }

}  // namespace gui
