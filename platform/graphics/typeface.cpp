#include "platform/graphics/typeface.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/resident.h"
#include "platform/graphics/blur.h"
#include "platform/graphics/font_face.h"

namespace platform {
namespace {

struct GlyphKey {
  char32_t code_point;
  int text_size;
  Blur blur;

  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

// Starts over when it is full, which a whole setup session in Chinese does not come near.
class GlyphCache {
 public:
  const Glyph* Find(const GlyphKey& key) {
    for (const auto& [cached, glyph] : BucketOf(key)) {
      if (cached == key) return &glyph;
    }
    return nullptr;
  }

  const Glyph& Add(const GlyphKey& key, Glyph glyph) {
    if (bytes_ > kCapacityInBytes) *this = {};
    bytes_ += sizeof(Entry) + glyph.mask.ByteSize();
    return BucketOf(key).emplace_back(key, std::move(glyph)).second;
  }

 private:
  using Entry = std::pair<GlyphKey, Glyph>;

  static constexpr size_t kCapacityInBytes = size_t{4} << 20;

  std::vector<Entry>& BucketOf(const GlyphKey& key) {
    constexpr size_t kAlphabetSpan = 97;  // Keeps the ASCII glyphs of neighbouring sizes apart.
    const size_t hash = key.code_point + kAlphabetSpan * static_cast<size_t>(key.text_size);
    return buckets_[hash % buckets_.size()];
  }

  std::array<std::vector<Entry>, 1024> buckets_;
  size_t bytes_ = 0;
};

struct BlankGlyph : Glyph {};

constexpr bool IsControl(char32_t code_point) { return code_point < U' ' || code_point == 0x7F; }

}  // namespace

struct Typeface::State {
  FontFace& FaceFor(char32_t code_point) {
    if (face.Has(code_point)) return face;
    for (FontFace* fallback : fallbacks) {
      if (fallback->Has(code_point)) return *fallback;
    }
    return face;
  }

  FontFace face;
  std::vector<FontFace*> fallbacks;
  GlyphCache cache;
};

Result<std::unique_ptr<Typeface>> Typeface::Load(ByteSpan font_file) {
  auto state = std::make_unique<State>();
  TRY(state->face.Open(font_file));
  return std::unique_ptr<Typeface>(new Typeface(std::move(state)));
}

Typeface::Typeface(std::unique_ptr<State> state) : state_(std::move(state)) {}

Typeface::~Typeface() = default;

void Typeface::AddFallback(Typeface& fallback) {
  state_->fallbacks.push_back(&fallback.state_->face);
  state_->cache = {};  // It may hold "missing" boxes for what the newcomer has.
}

FontMetrics Typeface::Metrics(int text_size) const {
  return state_->face.Metrics(std::clamp(text_size, 0, kMaxTextSize));
}

const Glyph& Typeface::GetGlyph(char32_t code_point, int text_size, Blur blur) {
  if (IsControl(code_point) || text_size < 1) return Resident<BlankGlyph>();
  const GlyphKey key{code_point, std::min(text_size, kMaxTextSize),
                     blur.radius > 0 ? blur : Blur()};
  if (const Glyph* cached = state_->cache.Find(key)) return *cached;

  Glyph glyph = state_->FaceFor(code_point).Render(code_point, key.text_size);
  if (blur.radius > 0) glyph.mask = Blurred(glyph.mask, blur);
  return state_->cache.Add(key, std::move(glyph));
}

char32_t TakeCodePoint(std::u16string_view& text) {
  constexpr char32_t kHighSurrogates = 0xD800;
  constexpr char32_t kLowSurrogates = 0xDC00;
  constexpr char32_t kSurrogateCount = 0x400;
  constexpr char32_t kFirstSupplementary = 0x10000;

  const char32_t first = text.front();
  text.remove_prefix(1);
  if (first - kHighSurrogates >= kSurrogateCount || text.empty()) return first;
  const char32_t low = text.front() - kLowSurrogates;
  if (low >= kSurrogateCount) return first;
  text.remove_prefix(1);
  return kFirstSupplementary + (first - kHighSurrogates) * kSurrogateCount + low;
}

FontMetrics MetricsOf(const Paint& paint) {
  return paint.typeface ? paint.typeface->Metrics(paint.text_size) : FontMetrics();
}

const Glyph& GlyphOf(char32_t code_point, const Paint& paint) {
  if (!paint.typeface) return Resident<BlankGlyph>();
  return paint.typeface->GetGlyph(code_point, paint.text_size, paint.blur);
}

}  // namespace platform
