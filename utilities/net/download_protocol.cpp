#include "utilities/net/download_protocol.h"

#include <cstring>

#include "base/resident.h"
#include "utilities/flash/capsule.h"
#include "utilities/net/http_instance.h"
#include "utilities/net/http_message.h"
#include "utilities/net/http_protocol.h"
#include "utilities/net/zip_member.h"
#include "utilities/volumes/save_file.h"

namespace utilities::net {
namespace {

// What the download writes to the USB volumes: the member's plain name, or until a member was
// taken out, the archive's default name.
std::u16string UsbFileName() {
  std::u16string name = HttpProtocol().DownloadFileName;
  while (!name.empty() && name.front() == u'\\') name.erase(0, 1);
  return name;
}

void RememberName(const std::u16string& name) {
  char16_t* buffer = HttpProtocol().DownloadFileName;
  const std::u16string text = u"\\" + name;
  if (text.size() >= KESTO_HTTP_PROTOCOL::kDownloadFileNameUnits) return;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

EFI_STATUS UnzipRom(HttpInstanceData& http) {
  auto member = UnzipFirstMember(http.archive.bytes(), kMaxCapsuleSize);
  if (!member) return member.status();
  http.rom = std::move(member->data);
  http.out_file_name = member->name;
  RememberName(member->name);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DownloadFile(KESTO_DOWNLOAD_PROTOCOL* self, char* host, char* path, bool unzip,
                               bool copy_to_usb, void** image, size_t* image_size) {
  if (self == nullptr || host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
  if (!IsCurrentHttpInstance(self->HttpInstance)) return EFI_NOT_STARTED;
  HttpInstanceData& http = *self->HttpInstance;
  http.rom = PoolBuffer();
  http.archive = PoolBuffer();
  auto archive = HttpFetch(http, host, path, kMaxCapsuleSize, kArchiveFetchBound);
  if (!archive) {
    Trace(u"HTTP_RecieveFile Fail\n");
    return archive.status();
  }
  http.archive = std::move(*archive);
  if (unzip) {
    // Nothing that failed its check is handed on or written anywhere.
    if (const EFI_STATUS status = UnzipRom(http); IsError(status)) {
      Trace(u"File Unzip fail, Status = %r\n", status);
      return status;
    }
    if (image != nullptr) *image = http.rom.data();
    if (image_size != nullptr) *image_size = http.rom.size();
  }
  if (copy_to_usb) CopyFileToUsb(http, unzip);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetDownloadProgress(KESTO_DOWNLOAD_PROTOCOL* /*self*/, uint64_t* expected,
                                      uint64_t* received) {
  if (expected != nullptr) *expected = Progress().expected;
  if (received != nullptr) *received = Progress().received;
  return EFI_SUCCESS;
}

}  // namespace

KESTO_DOWNLOAD_PROTOCOL& DownloadProtocol() {
  auto& protocol = Resident<KESTO_DOWNLOAD_PROTOCOL>();
  protocol.Download_File = DownloadFile;
  protocol.GetDownloadProgress = GetDownloadProgress;
  return protocol;
}

UsbCopies CopyFileToUsb(const HttpInstanceData& http, bool unzipped) {
  UsbCopies copies;
  const auto list = BuildVolumeList();
  if (!list) {
    copies.status = list.status();
    return copies;
  }
  // A stick that did not answer has no name, and gets no copy either.
  copies.missing.assign(list->unanswered_usb, u"[USB]");
  const ByteSpan data = unzipped ? http.rom.bytes() : http.archive.bytes();
  for (const Volume& volume : list->UsbVolumes()) {
    const SaveResult saved = SaveFile(*list, volume.name + UsbFileName(), data);
    copies.status = saved == SaveResult::Saved ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    if (saved == SaveResult::Saved) continue;
    Trace(u"Copy to %s failed\n", volume.name);
    copies.missing.push_back(volume.name);
  }
  return copies;
}

}  // namespace utilities::net
