#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/geometry.h"

namespace platform {

// A picture in memory: packed rows of premultiplied 32-bit ARGB pixels, top row first.
class Bitmap {
 public:
  // Sizes come from picture files, so they are bounded. The area admits an 8K screen.
  static constexpr int kMaxSide = 16384;
  static constexpr size_t kMaxPixels = size_t{32} << 20;

  // A transparent bitmap. A side of 0 gives the empty bitmap, a negative one
  // EFI_INVALID_PARAMETER, and too large a size EFI_OUT_OF_RESOURCES.
  static Result<Bitmap> Create(int width, int height);

  // The empty bitmap: it can be drawn, and drawn on, to no effect.
  Bitmap() = default;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  bool IsEmpty() const { return pixels_ == nullptr; }

  // Every way to change pixels passes through the non-const accessors. They forget the opaque runs
  // found so far, and take the whole bitmap for written, as they cannot tell where.
  std::span<Pixel> Pixels() {
    Changed(Bounds());
    return {pixels_.get(), Offset(height_)};
  }
  std::span<const Pixel> Pixels() const { return {pixels_.get(), Offset(height_)}; }
  Pixel* Row(int y) {
    Changed(Bounds());
    return pixels_.get() + Offset(y);
  }
  const Pixel* Row(int y) const { return pixels_.get() + Offset(y); }
  // Row `y`, of which only pixels `left` to `right` are to be written.
  Pixel* RowToWrite(int y, int left, int right) {
    Changed({left, y, right, y + 1});
    return pixels_.get() + Offset(y);
  }

  // Where pixels may have been written since the last call; no pixel outside has changed.
  Rect TakeWritten() { return std::exchange(written_, {}); }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  // The owner's promise that every pixel has full alpha. Such a bitmap is copied, not blended.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // The widest run of opaque pixels in a row, [left, right); empty when it has none. Each row's
  // is found when first asked for and kept until the pixels change.
  struct Run {
    int left = 0;
    int right = 0;
  };
  Run OpaqueRun(int y) const;
  // The run if it has been found since the pixels last changed.
  std::optional<Run> KnownOpaqueRun(int y) const;

  // Replaces pixels, without blending.
  void Erase(Colour colour = kTransparent) { Erase(Bounds(), colour); }
  void Erase(const Rect& area, Colour colour);

  // Takes as many whole pixels from `bytes` as both sides have.
  void CopyPixelsFrom(ByteSpan bytes);

 private:
  struct Free {
    void operator()(Pixel* pixels) const;
  };

  // A row's run, as found while the pixels were at `version`.
  struct KnownRun {
    uint32_t version = 0;
    int16_t left = 0;
    int16_t right = 0;
  };
  static_assert(sizeof(KnownRun) == 8 && kMaxSide <= INT16_MAX);

  size_t Offset(int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_); }
  // Versions start at 1, so that a zeroed entry is never current.
  void Changed(const Rect& area) {
    ++version_;
    written_ = written_.Union(area);
  }

  std::unique_ptr<Pixel, Free> pixels_;
  uint32_t version_ = 1;
  Rect written_;
  mutable std::vector<KnownRun> runs_;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
};

}  // namespace platform
