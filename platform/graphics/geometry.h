#pragma once

#include <algorithm>

namespace platform {

template <typename T>
struct BasicPoint {
  T x{};
  T y{};

  friend constexpr bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

// The left and top edges belong to the rectangle, the right and bottom edges do not.
template <typename T>
struct BasicRect {
  T left{};
  T top{};
  T right{};
  T bottom{};

  static constexpr BasicRect At(T x, T y, T width, T height) {
    return {x, y, x + width, y + height};
  }

  constexpr T Width() const { return right - left; }
  constexpr T Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

  constexpr bool Contains(T x, T y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr bool Contains(const BasicRect& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }

  // Rectangles that only touch do not intersect.
  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).IsEmpty(); }

  // Empty (with meaningless edges) when the two have nothing in common.
  constexpr BasicRect Intersection(const BasicRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  // The smallest rectangle around both; an empty one adds nothing.
  constexpr BasicRect Union(const BasicRect& other) const {
    if (other.IsEmpty()) return *this;
    if (IsEmpty()) return other;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  constexpr BasicRect Moved(T dx, T dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }

  // A negative amount grows the rectangle.
  constexpr BasicRect Inset(T amount) const {
    return {left + amount, top + amount, right - amount, bottom - amount};
  }

  friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;
};

// Whole pixels. Prefer these: floating point is slow on an emulated processor.
using Point = BasicPoint<int>;
using Rect = BasicRect<int>;

using PointF = BasicPoint<float>;
using RectF = BasicRect<float>;

constexpr PointF ToFloat(Point point) {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

constexpr RectF ToFloat(const Rect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

// Coordinates far outside any bitmap saturate, and so does "not a number".
constexpr int PixelFloor(float value) {
  constexpr int kFar = 1 << 22;
  if (!(value > -kFar)) return -kFar;
  if (value > kFar) return kFar;
  const int truncated = static_cast<int>(value);
  return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

constexpr int PixelCeil(float value) { return -PixelFloor(-value); }

// The pixels whose centres lie inside the rectangle.
constexpr Rect Rounded(const RectF& rect) {
  return {PixelFloor(rect.left + 0.5F), PixelFloor(rect.top + 0.5F), PixelFloor(rect.right + 0.5F),
          PixelFloor(rect.bottom + 0.5F)};
}

}  // namespace platform
