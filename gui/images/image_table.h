#pragma once

#include <memory>
#include <vector>

#include "base/bytes.h"
#include "gui/images/image_cache.h"

namespace gui {

// Pictures by a key of any bytes.
class ImageTable {
 public:
  ImageTable();
  ImageTable(const ImageTable&) = delete;
  ImageTable& operator=(const ImageTable&) = delete;
  ~ImageTable();

  // Null when there is none.
  Image Find(ByteSpan key) const;
  // Replaces what the key stood for.
  void Put(ByteSpan key, Image image);

 private:
  struct Entry;

  Entry* FindEntry(ByteSpan key) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* index_ = nullptr;
};

}  // namespace gui
