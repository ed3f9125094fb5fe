#include "textui/input/input_action.h"

#include <array>

#include "base/resident.h"
#include "engine/hooks/hooks.h"
#include "platform/firmware/keyboard.h"
#include "textui/input/action_map.h"
#include "uefi/simple_text_input.h"

namespace textui {
namespace {

constexpr uint64_t kTickPeriod = Milliseconds(100);
constexpr uint64_t kKeyWait = Milliseconds(50);

struct KeyReaders {
  size_t count = 0;
};

bool WaitForKey(KEY_CODE_PROTOCOL& source) {
  const auto timer = Event::Timer(TimerRelative, kKeyWait);
  if (!timer) return false;
  std::array events = {source.WaitForKey, timer->get()};
  size_t signalled = 0;
  return !IsError(Boot().WaitForEvent(events.size(), events.data(), &signalled)) && signalled == 0;
}

}  // namespace

EngineAction InputAction::Code() const {
  if (kind == ActionKind::Key) return engine::GetKeyAction(key, MapKeyToAction);
  if (kind == ActionKind::Pointer) return engine::GetMouseAction(pointer, MapMouseEventToAction);
  return EngineAction::None;
}

bool InputAction::Matches(const PostKey& hot_key) const {
  return kind == ActionKind::Key && hot_key != PostKey{} &&
         platform::IsKey(key, hot_key.scan_code, hot_key.character, hot_key.shift_state);
}

bool InputAction::IsSilentKey() const {
  return kind == ActionKind::Key &&
         (key.physical_key == PhysicalKey::CapsLock || key.physical_key == PhysicalKey::NumLock ||
          key.physical_key == PhysicalKey::ScrollLock ||
          (key.scan_code == SCAN_NULL && key.character == CHAR_NULL));
}

// Without its timer the object still delivers keys.
InputActionObject::InputActionObject()
    : timer_(Event::Timer(TimerPeriodic, kTickPeriod, CountTick, this).value_or({})) {
  ++Resident<KeyReaders>().count;
}

InputActionObject::~InputActionObject() {
  if (auto* readers = ResidentIfAny<KeyReaders>()) --readers->count;
}

void EFIAPI InputActionObject::CountTick(EFI_EVENT /*event*/, void* self) {
  ++static_cast<InputActionObject*>(self)->ticks_;
}

EFI_STATUS InputActionObject::GetNextAction() {
  if (action_.kind != ActionKind::None) return EFI_SUCCESS;
  if (const uint32_t ticks = ticks_.exchange(0)) {
    action_ = {.kind = ActionKind::Timer, .ticks = ticks};
    return EFI_SUCCESS;
  }
  const auto key = ReadKeyWithTimeout();
  if (!key) return EFI_UNSUPPORTED;
  action_ = {.kind = ActionKind::Key, .key = *key};
  return EFI_SUCCESS;
}

Result<KeyRecord> ReadKeyWithTimeout() {
  KEY_CODE_PROTOCOL* source = platform::KeySource();
  if (source == nullptr) return Error(EFI_UNSUPPORTED);
  if (!WaitForKey(*source)) return Error(EFI_NOT_READY);
  auto key = platform::ReadKeyCode();
  while (platform::ReadKeyCode().ok()) {
  }
  return key;
}

EFI_STATUS CheckKeysCanArrive() {
  const bool can_wait = platform::KeySource() != nullptr && CurrentTpl() == TPL_APPLICATION;
  return can_wait ? EFI_SUCCESS : EFI_NOT_READY;
}

bool IsPopupReadingKeys() { return Resident<KeyReaders>().count > 0; }

}  // namespace textui
