#pragma once

#include <cstdint>
#include <span>

#include "protocols/key_code.h"

namespace frontend {

// On which pages a hot key does something.
enum class HotKeyScope : uint8_t { AdvancedFrame, Dashboard, BothModes, Anywhere, EvenInPopups };

// All hot keys are pressed without a modifier.
struct HotKey {
  uint16_t scan_code;
  HotKeyScope scope;
  void (*action)();

  // Does nothing on a page outside the scope.
  void Run() const;
};

bool IsTableHotKey(const KeyRecord& key);

// For a key that no widget has used.
void DispatchHotKey(const KeyRecord& key);

// What buttons share with the keys.
void HotKeySaveReview();
void ShowTuningWizard();

}  // namespace frontend
