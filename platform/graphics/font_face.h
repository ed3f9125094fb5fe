#pragma once

#include <memory>
#include <optional>

#include "base/bytes.h"
#include "platform/graphics/typeface.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct FT_MemoryRec_;

namespace platform {

// One font file opened by FreeType, with only the modules that TrueType outlines need.
class FontFace {
 public:
  FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  // Everything else needs this to have succeeded.
  EFI_STATUS Open(ByteSpan font_file);

  FontMetrics Metrics(int text_size) const;
  bool Has(char32_t code_point) const;

  // A glyph that cannot be rendered is blank.
  Glyph Render(char32_t code_point, int text_size);

 private:
  std::unique_ptr<FT_MemoryRec_> memory_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::optional<int> size_in_force_;
};

}  // namespace platform
