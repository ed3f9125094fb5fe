#pragma once

#include <cstdint>

#include "gui/scene/view.h"
#include "uefi/status.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

namespace gui {

class CTooltip;

// The values are ids in the GUI image package.
enum class CursorShape : uint16_t { Arrow = 0xA00, Hand = 0xA01 };

// The view of the page-root layer, under which every page hangs. The tooltip and the cursor lie
// above it, on the screen layer.
class CRootView final : public CView {
 public:
  explicit CRootView(CLayer& screen_layer);

  CLayer& GetScreenLayer() const;
  CLayer& GetCursorLayer() const { return cursor_.GetLayer(); }
  CTooltip& GetTooltip() const { return tooltip_; }

  void SetCursorShape(CursorShape shape);

 private:
  CTooltip& tooltip_;
  CView& cursor_;
};

// Starts a session on the display's current mode: an empty scene with the tooltip and the cursor,
// the keyboard, and fresh timers. Load the GUI image package and set the front end first.
EFI_STATUS OpenScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL& output);

// Destroys the scene and lets go of the on-screen keyboard, the pointer device and the fonts. Not
// to be called from within a loop.
void CloseScreen();

bool IsScreenOpen();

// Only while the screen is open.
CRootView& GetRootView();

}  // namespace gui
