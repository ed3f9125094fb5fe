#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/guid.h"
#include "base/owners.h"
#include "platform/graphics/typeface.h"

namespace gui {

// The loaded fonts. Each takes the characters that it lacks from the others, in the list's order.
class FontList {
 public:
  // Fails, and adds nothing, when the data is not a TrueType font.
  EFI_STATUS Add(const Guid& file, PoolBuffer data);
  void Clear();

  // The font of that file, or else the first, or else the built-in one.
  platform::Typeface* Find(const std::optional<Guid>& file = {});

  // Changes whenever the list does: text measured before is then out of date.
  uint32_t GetRevision() const { return revision_; }

 private:
  struct GuiFontEntry {
    Guid file;
    PoolBuffer data;
    std::unique_ptr<platform::Typeface> typeface;
  };

  std::vector<GuiFontEntry> fonts_;
  std::unique_ptr<platform::Typeface> built_in_;
  uint32_t revision_ = 0;
};

FontList& GetFontList();

}  // namespace gui
