#include "engine/blob/setup_data_blob.h"

#include "base/resident.h"
#include "base/services.h"
#include "engine/blob/blob_format.h"
#include "engine/model/database_state.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/firmware_files.h"
#include "uefi/loaded_image.h"

namespace engine {
namespace {

Result<Guid> FirmwareFileName(const EFI_LOADED_IMAGE_PROTOCOL& image) {
  const platform::DevicePath path(image.FilePath);
  const auto node = TRY(path.Find(DeviceNodeKind::FirmwareFile));
  return node.As<Guid>();
}

}  // namespace

Result<SetupDataBlob> LoadSetupDataBlob(EFI_HANDLE image) {
  const auto* loaded = TRY(RequireOn<EFI_LOADED_IMAGE_PROTOCOL>(image));
  const auto* volume = TRY(RequireOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(loaded->DeviceHandle));
  const Guid file = TRY(FirmwareFileName(*loaded));
  for (size_t instance = 0;; ++instance) {
    const PoolBuffer section =
        TRY(platform::ReadSection(*volume, file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance));
    ByteReader in(section.bytes());
    if (in.Read<Guid>().value_or({}) == blob_format::kSectionGuid) {
      return ParseSetupDataBlob(in.Rest());
    }
  }
}

void MapSetupDataBlob(SetupDataBlob blob) {
  FormTables& tables = Database().compiled.emplace();
  tables.pages = blob.pages;
  tables.variables.assign(blob.variables.begin(), blob.variables.end());
  Blob() = std::move(blob);
}

SetupDataBlob& Blob() { return Resident<SetupDataBlob>(); }

}  // namespace engine
