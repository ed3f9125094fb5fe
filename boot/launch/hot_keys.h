#pragma once

#include <span>
#include <string>

#include "protocols/post_manager.h"

namespace boot {

// A key that boots an option during POST, from a Key#### variable.
struct BootHotKeyEntry {
  PostKey key;  // Either key of a modifier's pair will do.
  uint16_t boot_option;
};

std::span<const BootHotKeyEntry> BootHotKeys();

// Builds the table anew, and tells the operating system that such keys work.
void LoadBootHotKeys();

void ClearBootHotKeys();
// Passes over a malformed variable, and one that was made for another option of the same number.
void AddBootHotKey(const std::u16string& variable_name);

}  // namespace boot
