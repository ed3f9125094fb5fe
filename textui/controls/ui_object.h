#pragma once

#include "uefi/types.h"

namespace textui {

struct InputAction;

// Anything of the text UI that draws itself or takes actions. An object reports to its container
// through a callback of its own type.
class UiObject {
 public:
  UiObject() = default;
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;
  virtual ~UiObject() = default;

  // Draws into the screen buffer and marks the lines dirty.
  virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
  // Success when the action was consumed; after an error the container may offer it elsewhere.
  virtual EFI_STATUS HandleAction(InputAction& /*action*/) { return EFI_UNSUPPORTED; }
};

}  // namespace textui
