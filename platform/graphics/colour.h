#pragma once

#include <array>
#include <cstdint>

namespace platform {

// 0xAARRGGBB, the colour channels independent of alpha: what paints and themes hold.
using Colour = uint32_t;

// 0xAARRGGBB, the colour channels already multiplied by alpha: what bitmaps hold. An opaque pixel
// has the layout of a UEFI blit pixel.
using Pixel = uint32_t;

inline constexpr Colour kTransparent = 0x00000000;
inline constexpr Colour kBlack = 0xFF000000;
inline constexpr Colour kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 0xFF;

constexpr Colour Argb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

constexpr uint8_t AlphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
constexpr uint8_t RedOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
constexpr uint8_t GreenOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
constexpr uint8_t BlueOf(uint32_t argb) { return static_cast<uint8_t>(argb); }

constexpr Colour WithAlpha(Colour colour, uint8_t alpha) {
  return (colour & 0x00FFFFFF) | uint32_t{alpha} << 24;
}

// All four channels times factor / 255, rounded. Spread over 64 bits they share one multiplication.
constexpr Pixel Scaled(Pixel pixel, uint32_t factor) {
  constexpr uint64_t kChannels = 0x00FF00FF00FF00FF;
  constexpr uint64_t kHalves = 0x0080008000800080;
  uint64_t spread = ((pixel | uint64_t{pixel} << 24) & kChannels) * factor + kHalves;
  spread = ((spread + ((spread >> 8) & kChannels)) >> 8) & kChannels;
  return static_cast<Pixel>(spread | spread >> 24);
}

constexpr Pixel Premultiplied(Colour colour) {
  return Scaled(WithAlpha(colour, kOpaque), AlphaOf(colour));
}

// `source` laid over `destination`.
constexpr Pixel Blended(Pixel source, Pixel destination) {
  return source + Scaled(destination, kOpaque - AlphaOf(source));
}

// Four rows (red, green, blue, alpha) of five: a factor for each channel and an offset in 0..255.
using ColourMatrix = std::array<float, 20>;

}  // namespace platform
