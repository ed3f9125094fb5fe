#pragma once

#include <cstdint>

namespace gui {

// What widgets tell their containers, and containers their content; see CLayer::PostEvent.
enum class LayerEvent : uint32_t {
  Reordered = 3,  // A container's children have changed places.
  Left = 0x9006,
  Right = 0x9007,
  Up = 0x9008,
  Down = 0x9009,
  RevealFocus = 0x900C,  // Bring the last focused layer into view.
  Tab = 0x900D,
  CollapseAll = 0x900E,
  ExpandAll = 0x900F,
  PageUp = 0x9010,
  PageDown = 0x9011,
  Home = 0x9012,
  End = 0x9013,
  FocusGained = 0x10001,
  FocusLost = 0x10002,
  PointerEntered = 0x10003,
  PointerLeft = 0x10004,
  Repaint = 0x10009,  // A drop-down has closed over the page.
};

// What a listener can subscribe to; see CLayer::Subscribe.
using ChangeMask = uint32_t;
inline constexpr ChangeMask kXChanged = 1;
inline constexpr ChangeMask kYChanged = 2;
inline constexpr ChangeMask kWidthChanged = 4;
inline constexpr ChangeMask kHeightChanged = 8;
inline constexpr ChangeMask kRepaintRequested = 16;
inline constexpr ChangeMask kRaised = kRepaintRequested | kXChanged;
inline constexpr ChangeMask kLaidOut = kRepaintRequested | kYChanged;

}  // namespace gui
