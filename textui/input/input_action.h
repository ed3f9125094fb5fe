#pragma once

#include <atomic>
#include <cstdint>

#include "base/owners.h"
#include "protocols/engine_action.h"
#include "protocols/key_code.h"
#include "protocols/post_manager.h"

namespace textui {

enum class ActionKind : uint16_t { None, Key, Timer, Pointer };

// What a text UI object is asked to handle; `kind` tells which member counts.
struct InputAction {
  // The meaning of a key or pointer action, as the board's hooks map it.
  EngineAction Code() const;
  // Whether this is a stroke of the hot key. No stroke matches an all-zero one.
  bool Matches(const PostKey& hot_key) const;
  // A stroke of Caps, Num or Scroll Lock, or one with neither scan code nor character.
  bool IsSilentKey() const;

  ActionKind kind = ActionKind::None;
  KeyRecord key = {};
  uint32_t ticks = 0;  // Since the last timer action.
  PointerEvent pointer = {};
};

// Turns keys and a 0.1 s tick into actions, for as long as it lives.
class InputActionObject {
 public:
  InputActionObject();
  InputActionObject(const InputActionObject&) = delete;
  InputActionObject& operator=(const InputActionObject&) = delete;
  ~InputActionObject();

  // Makes action() the pending action, else the ticks that have passed, else a key that comes
  // within 50 ms. EFI_UNSUPPORTED when there was none of them.
  EFI_STATUS GetNextAction();
  void ClearAction() { action_ = {}; }
  InputAction& action() { return action_; }

 private:
  static void EFIAPI CountTick(EFI_EVENT event, void* self);

  InputAction action_;
  std::atomic<uint32_t> ticks_ = 0;
  Event timer_;
};

// Waits up to 50 ms for a key and discards any typed after it. EFI_NOT_READY when none came, and
// EFI_UNSUPPORTED without a key source.
Result<KeyRecord> ReadKeyWithTimeout();

// Fails when waiting for a key is hopeless: without a key source, or above TPL_APPLICATION.
EFI_STATUS CheckKeysCanArrive();

// Whether a pop-up is waiting for keys, which a background key poll must then leave alone.
bool IsPopupReadingKeys();

}  // namespace textui
