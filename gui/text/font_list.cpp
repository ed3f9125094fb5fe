#include "gui/text/font_list.h"

#include <utility>

#include "base/resident.h"
#include "gui/files/built_in_font.h"

namespace gui {

EFI_STATUS FontList::Add(const Guid& file, PoolBuffer data) {
  std::unique_ptr<platform::Typeface> typeface = TRY(platform::Typeface::Load(data.bytes()));
  for (const GuiFontEntry& font : fonts_) {
    typeface->AddFallback(*font.typeface);
    font.typeface->AddFallback(*typeface);
  }
  fonts_.push_back({file, std::move(data), std::move(typeface)});
  ++revision_;
  return EFI_SUCCESS;
}

void FontList::Clear() {
  fonts_.clear();
  built_in_.reset();
  ++revision_;
}

platform::Typeface* FontList::Find(const std::optional<Guid>& file) {
  for (const GuiFontEntry& font : fonts_) {
    if (font.file == file) return font.typeface.get();
  }
  if (!fonts_.empty()) return fonts_.front().typeface.get();
  if (!built_in_) built_in_ = platform::Typeface::Load(BuiltInFontData()).value_or(nullptr);
  return built_in_.get();
}

FontList& GetFontList() { return Resident<FontList>(); }

}  // namespace gui
