#pragma once

#include <cstddef>

#include "protocols/engine_action.h"
#include "protocols/post_manager.h"

// What a click on a frame of the text page browser does.
namespace textui {

// The browser's application, with the setup operations that the boot manager carries out for it.
class BrowserCommands {
 public:
  virtual ~BrowserCommands() = default;

  virtual bool HasOpenPage() const = 0;
  virtual void GoToParentPage() = 0;
  virtual void SetExitResult(bool leave) = 0;

  // Each of these asks first; the results tell whether the user agreed and it was done.
  virtual bool ConfirmReloadSetupValues() = 0;
  virtual void ReloadSetupValues() = 0;
  virtual bool SaveSetupValues(const PromptDescriptor& prompt) = 0;
};

// A right click offers to leave without saving.
void OnControlsAreaClick(BrowserCommands& browser, const PointerEvent& event);

// A click on a line of the key legend, which starts at `legend_top`, does what that key does.
void OnLegendClick(BrowserCommands& browser, const PointerEvent& event, size_t legend_top);

}  // namespace textui
