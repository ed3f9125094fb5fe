#include "board/images/image_resources.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "board/board.h"
#include "platform/firmware/firmware_files.h"
#include "protocols/image_resource.h"

namespace board {
namespace {

// A package is this signature, a 32-bit count, that many entries, and then the pictures.
constexpr uint32_t kSignature = 0x474D494B;  // "KIMG".

struct IndexEntry {
  uint32_t id;
  uint32_t offset;  // From the start of the package.
  uint32_t size;
};

struct Package {
  Guid guid;
  PoolBuffer bytes;
  std::vector<IndexEntry> index;
};

struct ImageResources {
  IMAGE_RESOURCE_PROTOCOL protocol{};
  std::vector<Package> packages;
};

Result<std::vector<IndexEntry>> ReadIndex(ByteSpan package) {
  ByteReader in(package);
  if (TRY(in.U32()) != kSignature) return Error(EFI_VOLUME_CORRUPTED);
  const size_t count = TRY(in.U32());
  auto index = ReadArray<IndexEntry>(TRY(in.Bytes(count * sizeof(IndexEntry))));
  for (const IndexEntry& entry : index) {
    if (uint64_t{entry.offset} + entry.size > package.size()) return Error(EFI_VOLUME_CORRUPTED);
  }
  return index;
}

const Package* FindPackage(const Guid& guid) {
  for (const Package& package : Resident<ImageResources>().packages) {
    if (package.guid == guid) return &package;
  }
  return nullptr;
}

EFI_STATUS EFIAPI LoadPackage(const Guid* guid) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  if (FindPackage(*guid) != nullptr) return EFI_SUCCESS;
  PoolBuffer bytes = TRY(platform::ReadFvRawSection(*guid));
  auto index = TRY(ReadIndex(bytes.bytes()));
  Resident<ImageResources>().packages.push_back({*guid, std::move(bytes), std::move(index)});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnloadPackage(const Guid* guid) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  const auto is_it = [guid](const Package& package) { return package.guid == *guid; };
  return std::erase_if(Resident<ImageResources>().packages, is_it) != 0 ? EFI_SUCCESS
                                                                        : EFI_NOT_READY;
}

EFI_STATUS EFIAPI GetImage(const Guid* guid, uint16_t id, const void** data, size_t* size) {
  if (guid == nullptr || data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const Package* package = FindPackage(*guid);
  if (package == nullptr) return EFI_NOT_READY;
  for (const IndexEntry& entry : package->index) {
    if (entry.id != id) continue;
    *data = package->bytes.data() + entry.offset;
    *size = entry.size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// This board's packages store each frame under its own id.
EFI_STATUS EFIAPI GetIndexedImage(const Guid* guid, uint16_t id, uint16_t kind, uint16_t /*index*/,
                                  const void** data, size_t* size) {
  if (kind != IMAGE_RESOURCE_PROTOCOL::kSequenceFrame) return EFI_UNSUPPORTED;
  return GetImage(guid, id, data, size);
}

}  // namespace

EFI_STATUS StartImageResources() {
  IMAGE_RESOURCE_PROTOCOL& protocol = Resident<ImageResources>().protocol;
  protocol.LoadPackage = LoadPackage;
  protocol.UnloadPackage = UnloadPackage;
  protocol.GetImage = GetImage;
  protocol.GetIndexedImage = GetIndexedImage;
  return Publish(&protocol).status();
}

}  // namespace board
