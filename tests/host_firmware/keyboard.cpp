/*
 * Serves one queue of key records through three input protocols, so a key read through one is gone
 * for the others. ReadKey is the common path: the two standard read functions call it and convert
 * its record. The wait events hold no state of their own and look at the queue whenever they are
 * checked.
 */
#include "tests/host_firmware/keyboard.h"

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

void EFIAPI SignalIfKeyWaits(EFI_EVENT event, void* context) {
  auto& firmware = *static_cast<Firmware*>(context);
  if (firmware.keyboard().waiting() != 0) firmware.events().SignalEvent(event);
}

}  // namespace

Keyboard::Keyboard(Firmware& firmware) : firmware_(firmware) {
  simple_.Reset = Operation<Call::ResetKeyboard, &Keyboard::Reset>;
  simple_.ReadKeyStroke = Operation<Call::ReadKey, &Keyboard::ReadKeyStroke>;
  extended_.Reset = Operation<Call::ResetKeyboard, &Keyboard::Reset>;
  extended_.ReadKeyStrokeEx = Operation<Call::ReadKey, &Keyboard::ReadKeyStrokeEx>;
  extended_.SetState = Operation<Call::SetKeyState, &Keyboard::SetState>;
  key_codes_.Reset = Operation<Call::ResetKeyboard, &Keyboard::Reset>;
  key_codes_.ReadKey = Operation<Call::ReadKey, &Keyboard::ReadKey>;
  extended_.RegisterKeyNotify = Unsupported;
  extended_.UnregisterKeyNotify = Unsupported;
  // Each protocol has its own event, but all three share a callback that asks the same queue.
  for (EFI_EVENT* event : {&simple_.WaitForKey, &extended_.WaitForKeyEx, &key_codes_.WaitForKey}) {
    firmware.events().CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalIfKeyWaits, &firmware, event);
  }
  // The inner call runs first and makes the handle, to which the outer one adds the extended
  // protocol.
  handle_ = firmware.handles().Install(extended_.get(), firmware.handles().Install(simple_.get()));
}

void Keyboard::InstallKeyCodes() { firmware_.handles().Install(key_codes_.get(), handle_); }

void Keyboard::Queue(std::u16string_view text) {
  for (const char16_t character : text) Queue(character);
}

void Keyboard::QueueAfter(uint64_t milliseconds, Key key) {
  firmware_.scheduler().After(milliseconds, [this, key] { Queue(key); });
}

// Empties the queue for all three protocols but leaves the lock state as it is.
EFI_STATUS Keyboard::Reset(bool) {
  keys_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKey(KeyRecord* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  if (keys_.empty()) {
    // Tells the scheduler that the caller is polling in vain.
    firmware_.scheduler().PollFoundNothing();
    return EFI_NOT_READY;
  }
  *key = keys_.front();
  // Added on reading, so keys queued before SetState carry the new locks too.
  key->toggle_state |= locks_;
  keys_.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStrokeEx(EFI_KEY_DATA* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  KeyRecord record;
  TRY(ReadKey(&record));
  *key = {{record.scan_code, record.character}, {record.shift_state, record.toggle_state}};
  return EFI_SUCCESS;
}

// This protocol cannot report a modifier by itself, so such records are dropped until a real key
// comes or the queue is empty.
EFI_STATUS Keyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
  KeyRecord record;
  do {
    TRY(ReadKey(&record));
  } while (record.IsModifierOnly());
  *key = {record.scan_code, record.character};
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::SetState(const EFI_KEY_TOGGLE_STATE* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  if ((*state & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  locks_ = *state;
  return EFI_SUCCESS;
}

}  // namespace host
