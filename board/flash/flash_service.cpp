#include "board/flash/flash_service.h"

#include <algorithm>
#include <string_view>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "board/flash/flash_chip.h"
#include "board/flash/signature.h"
#include "platform/text/strings.h"

namespace board {
namespace {

using platform::AsciiField;
using Protocol = FLASH_UPDATE_PROTOCOL;

constexpr uint64_t kDone = 0;
constexpr uint64_t kFailed = 1;

// As tools/kesto_build/capsule.py writes it. The volumes follow at the image offset, and the
// signature of all this ends the capsule.
struct [[gnu::packed]] CapsuleStart {
  FirmwareCapsuleHeader header;
  uint16_t reserved;
  FirmwareIdentity firmware;
};

uint64_t EFIAPI Flash(const void* image, Protocol::Progress progress, size_t steps);
uint64_t EFIAPI Check(const void* image, Protocol::Progress progress, size_t steps);

struct Service {
  uint32_t options = 0;
  uint32_t remaining_blocks = 0;
  FlashInformation information{InstalledFirmware(), &options, &remaining_blocks, {}};
  Protocol protocol{1, &information, Flash, Check};
};

Service& State() { return Resident<Service>(); }

uint64_t Fail(std::string_view reason) {
  char(&error)[sizeof(FlashInformation::error)] = State().information.error;
  error[reason.copy(error, sizeof(error) - 1)] = 0;
  Log(u"flash: %a", reason);
  return kFailed;
}

uint64_t EFIAPI Check(const void* image, Protocol::Progress /*progress*/, size_t /*steps*/) {
  const auto* bytes = static_cast<const uint8_t*>(image);
  const auto header = *ReadAt<FirmwareCapsuleHeader>({bytes, sizeof(FirmwareCapsuleHeader)});
  if (header.guid != header.kGuid || header.image_offset < sizeof(CapsuleStart) ||
      header.capsule_size <= header.image_offset + sizeof(Signature)) {
    return Fail("The image is not a capsule.");
  }
  const size_t firmware_size = header.capsule_size - header.image_offset - sizeof(Signature);
  if (firmware_size > kFlashChipSize) return Fail("The image does not fit the flash chip.");
  const ByteSpan capsule(bytes, header.capsule_size);
  if (!EndsWithTrustedSignature(capsule)) return Fail("The image has no trusted signature.");
  const FirmwareIdentity firmware = ReadAt<CapsuleStart>(capsule)->firmware;
  if (!SameBytes(BytesOf(firmware.model), BytesOf(InstalledFirmware().model))) {
    return Fail("The image is for another board.");
  }
  State().information.firmware = firmware;
  State().remaining_blocks = (firmware_size + kFlashBlockSize - 1) / kFlashBlockSize;
  return kDone;
}

uint64_t EFIAPI Flash(const void* image, Protocol::Progress progress, size_t steps) {
  // The caller may not have checked this very image.
  if (Check(image, progress, steps) != kDone) return kFailed;
  Service& service = State();
  if (service.options != Protocol::kUpdateOptions) return Fail("The options are not supported.");
  const size_t blocks_per_step = std::max<size_t>(service.remaining_blocks / (steps + 1), 1);
  while (service.remaining_blocks > 0) {
    ProgramFlashBlock();
    if (--service.remaining_blocks % blocks_per_step == 0) progress();
  }
  const FirmwareIdentity firmware = service.information.firmware;
  if (IsError(CommitFlash(firmware))) return Fail("The flash chip cannot be written.");
  Log(u"flash: wrote %a", VersionText(firmware));
  return kDone;
}

}  // namespace

Protocol& FlashService() { return State().protocol; }

std::string VersionText(const FirmwareIdentity& firmware) {
  return AsciiField(BytesOf(firmware.version_major)) + AsciiField(BytesOf(firmware.version_minor));
}

}  // namespace board
