#include "gui/images/image_cache.h"

#include <utility>

#include "base/resident.h"
#include "base/services.h"
#include "gui/files/file.h"
#include "gui/images/image_decoder.h"
#include "gui/images/image_table.h"
#include "platform/firmware/firmware_files.h"
#include "protocols/image_resource.h"

namespace gui {
namespace {

using platform::Bitmap;

constexpr std::string_view kFallbackPath = "file://invalid.png";

// Picture files may come from any volume, a USB stick included.
constexpr size_t kMaxFileSize = size_t{32} << 20;

// The ids of the two animation sequences, which the package serves frame by frame.
constexpr uint16_t kFirstSequenceId = 2385;
constexpr uint16_t kSequenceLength = 30;
constexpr uint16_t kSequences = 2;

Result<Bitmap> LoadImageFromFile(std::string_view path) {
  const FileHandle file = FileOpenForRead(path);
  if (!file) return Error(EFI_NOT_FOUND);
  const PoolBuffer data = TRY(file->ReadToEnd(kMaxFileSize));
  return DecodeImage(data.bytes());
}

Result<Bitmap> LoadImageFromFvFile(const Guid& file) {
  const PoolBuffer data = TRY(platform::ReadFvRawSection(file));
  return DecodeImage(data.bytes(), ImageOrigin::kFirmwareVolume);
}

Result<Bitmap> LoadImageFromPackage(const Guid& package, uint16_t id) {
  const auto* resources = TRY(Require<IMAGE_RESOURCE_PROTOCOL>());
  const void* data = nullptr;
  size_t size = 0;
  const bool is_frame =
      id >= kFirstSequenceId && id < kFirstSequenceId + kSequences * kSequenceLength;
  const EFI_STATUS status =
      is_frame ? resources->GetIndexedImage(&package, id, IMAGE_RESOURCE_PROTOCOL::kSequenceFrame,
                                            (id - kFirstSequenceId) % kSequenceLength, &data, &size)
               : resources->GetImage(&package, id, &data, &size);
  if (status != EFI_SUCCESS || data == nullptr) return Error(EFI_NOT_FOUND);
  // The board serves its packages from the firmware's volumes.
  return DecodeImage({static_cast<const uint8_t*>(data), size}, ImageOrigin::kFirmwareVolume);
}

Image Share(Result<Bitmap> bitmap) {
  return bitmap && !bitmap->IsEmpty() ? std::make_unique<Bitmap>(std::move(*bitmap)) : nullptr;
}

// Null when it can be neither found nor loaded.
template <typename Load>
Image FindOrLoad(ImageTable& table, ByteSpan key, const Load& load) {
  if (Image known = table.Find(key)) return known;
  Image loaded = Share(load());
  if (loaded) table.Put(key, loaded);
  return loaded;
}

}  // namespace

struct ImageCache::Tables {
  ImageTable by_path;
  ImageTable by_guid;
  ImageTable by_id;
};

ImageCache::ImageCache() : tables_(std::make_unique<Tables>()) {}

ImageCache::~ImageCache() = default;

Image ImageCache::ImageCacheGetByPath(std::string_view path) {
  const Image image =
      FindOrLoad(tables_->by_path, ElementBytes(path), [&] { return LoadImageFromFile(path); });
  return image ? image : GetFallback();
}

Image ImageCache::ImageCacheGetById(const Guid& package, uint16_t id) {
  const Image image = id == 0 ? FindOrLoad(tables_->by_guid, BytesOf(package),
                                           [&] { return LoadImageFromFvFile(package); })
                              : FindOrLoad(tables_->by_id, BytesOf(id),
                                           [&] { return LoadImageFromPackage(package, id); });
  return image ? image : GetFallback();
}

Image ImageCache::ImageCacheGetRaw(ByteSpan pixels, int width, int height, const Guid& key) {
  if (pixels.empty()) return GetFallback();
  Result<Bitmap> bitmap = Bitmap::Create(width, height);
  if (bitmap) bitmap->CopyPixelsFrom(pixels);
  Image image = Share(std::move(bitmap));
  if (!image) return GetFallback();
  tables_->by_guid.Put(BytesOf(key), image);
  return image;
}

Image ImageCache::GetFallback() {
  if (!fallback_) fallback_ = Share(LoadImageFromFile(kFallbackPath));
  if (!fallback_) fallback_ = std::make_unique<Bitmap>(Bitmap::Create(1, 1).value_or({}));
  return fallback_;
}

ImageCache& GetImageCache() { return Resident<ImageCache>(); }

}  // namespace gui
