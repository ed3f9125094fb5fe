#include "platform/text/status_names.h"

#include <span>

namespace platform {
namespace {

constexpr EFI_STATUS kOemBit = EFI_STATUS{1} << 62;
constexpr EFI_STATUS kPlatformBit = EFI_STATUS{1} << 61;

constexpr const char* kWarnings[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH",
                                     "EFI_WARN_DELETE_FAILURE", "EFI_WARN_WRITE_FAILURE",
                                     "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr const char* kPlatformWarnings[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                             "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr const char* kErrors[] = {nullptr,
                                   "EFI_LOAD_ERROR",
                                   "EFI_INVALID_PARAMETER",
                                   "EFI_UNSUPPORTED",
                                   "EFI_BAD_BUFFER_SIZE",
                                   "EFI_BUFFER_TOO_SMALL",
                                   "EFI_NOT_READY",
                                   "EFI_DEVICE_ERROR",
                                   "EFI_WRITE_PROTECTED",
                                   "EFI_OUT_OF_RESOURCES",
                                   "EFI_VOLUME_CORRUPTED",
                                   "EFI_VOLUME_FULL",
                                   "EFI_NO_MEDIA",
                                   "EFI_MEDIA_CHANGED",
                                   "EFI_NOT_FOUND",
                                   "EFI_ACCESS_DENIED",
                                   "EFI_NO_RESPONSE",
                                   "EFI_NO_MAPPING",
                                   "EFI_TIMEOUT",
                                   "EFI_NOT_STARTED",
                                   "EFI_ALREADY_STARTED",
                                   "EFI_ABORTED",
                                   "EFI_ICMP_ERROR",
                                   "EFI_TFTP_ERROR",
                                   "EFI_PROTOCOL_ERROR",
                                   "EFI_INCOMPATIBLE_VERSION",
                                   "EFI_SECURITY_VIOLATION",
                                   "EFI_CRC_ERROR",
                                   "EFI_END_OF_MEDIA",
                                   "EFI_UNDEFINED_29",
                                   "EFI_UNDEFINED_30"};
constexpr const char* kPlatformErrors[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                           "EFI_NOT_AVAILABLE_YET"};
constexpr const char* kOemErrors[] = {nullptr, "EFI_DBE_EOF", "EFI_DBE_BOF"};

std::span<const char* const> NamesOfRange(EFI_STATUS status) {
  if (IsError(status)) {
    if (status & kPlatformBit) return kPlatformErrors;
    if (status & kOemBit) return kOemErrors;
    return kErrors;
  }
  if (status & kPlatformBit) return kPlatformWarnings;
  if (status & kOemBit) return {};
  return kWarnings;
}

}  // namespace

const char* StatusToName(EFI_STATUS status) {
  const auto names = NamesOfRange(status);
  const EFI_STATUS code = status & ~(kStatusErrorBit | kOemBit | kPlatformBit);
  return code < names.size() ? names[code] : nullptr;
}

}  // namespace platform
