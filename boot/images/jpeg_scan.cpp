#include "boot/images/jpeg_scan.h"

#include <algorithm>
#include <array>
#include <memory>

#include "boot/images/jpeg_huffman.h"

namespace boot {
namespace {

constexpr size_t kSide = 8;
using Block = std::array<int16_t, kJpegBlockSize>;

// Where each coefficient of the zigzag sequence lies in a block.
constexpr std::array<uint8_t, kJpegBlockSize> kNaturalOrder{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr int kFractionBits = 14;

// 1 / (2 cos(n pi / 16)) in fixed point, by n.
constexpr std::array<int, 8> kHalfSecant{0, 8352, 8867, 9852, 11585, 14745, 21407, 41990};

constexpr int Scale(int value, int n) {
  return static_cast<int>((int64_t{value} * kHalfSecant[n]) >> kFractionBits);
}

// The inverse cosine transform of one row (`step` 1) or one column (`step` kSide), in place.
void InverseTransform(int16_t* line, size_t step) {
  const auto x = [&](size_t i) -> int { return line[i * step]; };

  const int p0 = Scale(x(0), 4);
  const int p4 = Scale(x(4), 4);
  const int m = Scale(x(2) + x(6), 4);
  const int o = Scale(x(2) + m, 2);
  const int b = Scale(x(2) - m, 6);
  const std::array<int, 4> even{p0 + p4 + o, p0 - p4 + b, p0 - p4 - b, p0 + p4 - o};

  const int e = Scale(x(1) + x(3) + x(5) + x(7), 4);
  const int f = Scale(x(1) + x(3) + e, 2);
  const int k = Scale(x(1) + x(3) - e, 6);
  const int g = Scale(x(3) + x(5), 4);
  const std::array<int, 4> odd{Scale(x(1) + g + f, 1), Scale(x(1) - g + k, 3),
                               Scale(x(1) - g - k, 5), Scale(x(1) + g - f, 7)};

  for (size_t i = 0; i < even.size(); ++i) {
    line[i * step] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    line[(kSide - 1 - i) * step] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

uint8_t ToColour(int64_t fixed_point) {
  return static_cast<uint8_t>(std::clamp<int64_t>(fixed_point >> kFractionBits, 0, 255));
}

// All three samples are centred on zero. The red and blue weights are a little off the JFIF ones.
void StorePixel(int64_t y, int64_t cb, int64_t cr, PixelFormat format, uint8_t* pixel) {
  const int64_t grey = (y + 128) * (1 << kFractionBits);
  pixel[format.red] = ToColour(grey + cr * 23400);
  pixel[format.green] = ToColour(grey - cb * 5638 - cr * 11700);
  pixel[format.blue] = ToColour(grey + ((cb * 5638) >> 3) + cb * 28190);
}

// The tables of luminance or of chrominance, ready for use.
class BlockDecoder {
 public:
  bool Prepare(const JpegTables& tables) {
    quantisation_ = tables.quantisation;
    return dc_.Build(tables.dc) && ac_.Build(tables.ac);
  }

  bool Decode(JpegBitReader& bits, int16_t& predictor, Block& block) const {
    if (!ReadCoefficients(bits, predictor, block)) return false;
    for (size_t row = 0; row < kSide; ++row) InverseTransform(&block[row * kSide], 1);
    for (size_t column = 0; column < kSide; ++column) InverseTransform(&block[column], kSide);
    return true;
  }

 private:
  // A symbol holds a run of zeros in its high nibble and the value's width in its low one.
  bool ReadCoefficients(JpegBitReader& bits, int16_t& predictor, Block& block) const {
    block.fill(0);
    auto symbol = dc_.Decode(bits);
    if (!symbol) return false;
    predictor = static_cast<int16_t>(predictor + bits.ReadValue(*symbol & 0xF));
    block[0] = static_cast<int16_t>(predictor * quantisation_[0]);

    for (size_t i = 1; i < kJpegBlockSize; ++i) {
      symbol = ac_.Decode(bits);
      if (!symbol) return false;
      if (*symbol == 0) break;
      i += *symbol >> 4;
      if (i >= kJpegBlockSize) return false;
      block[kNaturalOrder[i]] =
          static_cast<int16_t>(bits.ReadValue(*symbol & 0xF) * quantisation_[i]);
    }
    return true;
  }

  ByteSpan quantisation_;
  JpegHuffmanTable dc_;
  JpegHuffmanTable ac_;
};

class ScanDecoder {
 public:
  ScanDecoder(const JpegLayout& layout, const JpegOutput& output)
      : layout_(layout), output_(output), bits_(layout.scan) {}

  EFI_STATUS Run() {
    if (!luminance_.Prepare(layout_.luminance) || !chrominance_.Prepare(layout_.chrominance)) {
      return EFI_UNSUPPORTED;
    }
    size_t units = 0;
    for (size_t top = 0; top < layout_.height; top += unit_side()) {
      for (size_t left = 0; left < layout_.width; left += unit_side()) {
        if (!RestartIfDue(units++)) return EFI_SUCCESS;
        const bool decoded = DecodeUnit();
        if (bits_.overran()) return EFI_SUCCESS;
        if (!decoded) return EFI_UNSUPPORTED;
        StoreUnit(left, top);
      }
    }
    return EFI_SUCCESS;
  }

 private:
  struct Predictors {
    int16_t y, cb, cr;
  };

  size_t unit_side() const { return kSide * layout_.luminance_blocks; }

  bool RestartIfDue(size_t units_done) {
    const size_t interval = layout_.restart_interval.value_or(0);
    if (interval == 0 || units_done == 0 || units_done % interval != 0) return true;
    predictors_ = {};
    return bits_.Restart();
  }

  bool DecodeUnit() {
    for (size_t i = 0; i < layout_.luminance_blocks * layout_.luminance_blocks; ++i) {
      if (!luminance_.Decode(bits_, predictors_.y, y_[i])) return false;
    }
    return chrominance_.Decode(bits_, predictors_.cb, cb_) &&
           chrominance_.Decode(bits_, predictors_.cr, cr_);
  }

  void StoreUnit(size_t left, size_t top) const {
    if (left >= output_.width || top >= output_.height) return;
    const size_t columns = std::min(unit_side(), output_.width - left);
    const size_t rows = std::min(unit_side(), output_.height - top);
    const size_t chroma_shift = layout_.luminance_blocks - 1;
    const PixelFormat format = output_.format;
    for (size_t row = 0; row < rows; ++row) {
      uint8_t* pixel = output_.bytes + ((top + row) * output_.width + left) * format.size;
      for (size_t column = 0; column < columns; ++column, pixel += format.size) {
        const Block& y = y_[row / kSide * 2 + column / kSide];
        const size_t chroma = (row >> chroma_shift) * kSide + (column >> chroma_shift);
        StorePixel(y[row % kSide * kSide + column % kSide], cb_[chroma], cr_[chroma], format,
                   pixel);
      }
    }
  }

  const JpegLayout& layout_;
  const JpegOutput& output_;
  JpegBitReader bits_;
  BlockDecoder luminance_;
  BlockDecoder chrominance_;
  Predictors predictors_{};
  std::array<Block, 4> y_{};  // Top left, top right, bottom left, bottom right.
  Block cb_{};
  Block cr_{};
};

}  // namespace

EFI_STATUS DecodeJpegScan(const JpegLayout& layout, const JpegOutput& output) {
  // The tables are too large for a firmware stack.
  return std::make_unique<ScanDecoder>(layout, output)->Run();
}

}  // namespace boot
