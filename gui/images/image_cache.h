#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/bytes.h"
#include "base/guid.h"
#include "platform/graphics/bitmap.h"

namespace gui {

using Image = std::shared_ptr<const platform::Bitmap>;

// Decodes each picture once. No result is ever null: a picture that cannot be had is replaced by
// the fallback, and tried again at the next request.
class ImageCache {
 public:
  ImageCache();
  ~ImageCache();

  // A path of the file layer; see FileOpen.
  Image ImageCacheGetByPath(std::string_view path);

  // From an image package, or with id 0 from the firmware file of that GUID. Ids are taken to be
  // unique across packages.
  Image ImageCacheGetById(const Guid& package, uint16_t id);

  // A new picture from 32-bit pixels, which takes the place of any other under the key.
  Image ImageCacheGetRaw(ByteSpan pixels, int width, int height, const Guid& key);

  // "file://invalid.png", or else a transparent pixel.
  Image GetFallback();

 private:
  struct Tables;

  std::unique_ptr<Tables> tables_;
  Image fallback_;
};

ImageCache& GetImageCache();

}  // namespace gui
