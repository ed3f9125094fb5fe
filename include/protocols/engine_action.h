#pragma once

#include <cstdint>

// What a key or a pointer event means to a user interface. Input is mapped once, through hooks
// that a board may replace; text pop-ups and graphical widgets react only to the action.
enum class EngineAction : uint16_t {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  Tab = 7,
  ShiftTab = 8,
  Enter = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Escape = 13,
  Letter = 14,
  Digit = 15,
  HelpUp = 16,
  HelpDown = 17,
  Home = 18,
  End = 19,
  PointerClick = 20,
  PointerDown = 21,
  PointerUp = 22,
  Space = 24,
  ShowEnd = 25,  // From no key: scrolls a list to its end without moving the focus.
};

enum class PointerEventKind : uint32_t {
  None = 0,
  RightClick = 1,
  LeftClick = 2,
  DoubleClick = 4,
  LeftDown = 6,
  LeftUp = 9,
};

// The record that the pointer-mapping hooks receive. On the text screen x is the column and y the
// row.
struct PointerEvent {
  uint32_t x = 0;
  uint32_t y = 0;
  PointerEventKind kind = PointerEventKind::None;
};
static_assert(sizeof(PointerEvent) == 12);
