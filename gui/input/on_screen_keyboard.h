#pragma once

#include <cstdint>

#include "uefi/status.h"

// The host of the platform's on-screen keyboard, an optional driver of its own. The keyboard draws
// into a window of the scene (CKeyboardWindow), and sees the pointer only while it lies over it.
// Without that driver everything here fails with the status of locating it, or does nothing.
namespace gui {

enum class KeyboardKind : uint8_t { Unchanged = 0, Decimal = 1, Hexadecimal = 2, Text = 3 };

// Showing and toggling connect by themselves.
EFI_STATUS ConnectOnScreenKeyboard();
// Hides the keyboard and takes the substitute devices back.
void DisconnectOnScreenKeyboard();

// At the user's wish. A keyboard that is toggled on stays when a field loses the focus.
EFI_STATUS ToggleOnScreenKeyboard();

// For the field that is being edited.
EFI_STATUS ShowOnScreenKeyboard(KeyboardKind kind);
void HideOnScreenKeyboard();

bool IsOnScreenKeyboardShown();
// The pointer is down on the keyboard's window.
bool IsOnScreenKeyboardPressed();
// Brings the window above a page that has just been raised.
void RaiseOnScreenKeyboard();

// Whether a pointer position belongs to the keyboard, which from then on has the pointer or not.
bool OnScreenKeyboardHitTest(int x, int y);

}  // namespace gui
