#include "gui/images/image_table.h"

#include <utility>

#include "platform/runtime/panic.h"

#define uthash_fatal(message) platform::Panic(message)
#include <uthash.h>

namespace gui {

struct ImageTable::Entry {
  Bytes key;
  Image image;
  UT_hash_handle hh{};
};

ImageTable::ImageTable() = default;

ImageTable::~ImageTable() { HASH_CLEAR(hh, index_); }

Image ImageTable::Find(ByteSpan key) const {
  const Entry* entry = FindEntry(key);
  return entry != nullptr ? entry->image : nullptr;
}

void ImageTable::Put(ByteSpan key, Image image) {
  Entry* entry = FindEntry(key);
  if (entry == nullptr) {
    entry = entries_.emplace_back(std::make_unique<Entry>()).get();
    entry->key = Copy(key);
    HASH_ADD_KEYPTR(hh, index_, entry->key.data(), entry->key.size(), entry);
  }
  entry->image = std::move(image);
}

ImageTable::Entry* ImageTable::FindEntry(ByteSpan key) const {
  Entry* entry = nullptr;
  HASH_FIND(hh, index_, key.data(), key.size(), entry);
  return entry;
}

}  // namespace gui
