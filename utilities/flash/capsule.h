#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/result.h"
#include "frontend/system/running_firmware.h"
#include "uefi/types.h"

// The steps from a firmware image in memory to a written flash. None of them shows anything; see
// OfferCapsule in flash_page.h for the whole sequence with its questions.
namespace utilities {

inline constexpr size_t kMaxCapsuleSize = size_t{64} << 20;

using frontend::FirmwareInfo;
using frontend::RunningFirmware;

// An image's own flash driver. For as long as this lives, its FLASH_UPDATE_PROTOCOL stands in place
// of the platform's.
class CapsuleFlashDriver {
 public:
  // Takes over an image that is loaded but not started, and withdraws the platform's protocol.
  explicit CapsuleFlashDriver(EFI_HANDLE image);
  CapsuleFlashDriver(const CapsuleFlashDriver&) = delete;
  CapsuleFlashDriver& operator=(const CapsuleFlashDriver&) = delete;
  ~CapsuleFlashDriver();

 private:
  struct Instance {
    EFI_HANDLE handle;  // Null when it went away with the protocol.
    void* interface;
  };

  static std::vector<Instance> WithdrawInstances();

  EFI_HANDLE image_;
  std::vector<Instance> displaced_;
};

// Finds the driver in the image, has the platform verify it, and starts it.
Result<std::unique_ptr<CapsuleFlashDriver>> LoadCapsuleFlashDriver(ByteSpan image);

// What the image holds; EFI_UNSUPPORTED when it is damaged or made for another board.
Result<FirmwareInfo> CheckCapsuleForBoard(ByteSpan image);

using FlashProgress = std::function<void(uint32_t done, uint32_t total)>;

// Writes a checked image, with the keyboard locked. After a failure `message` holds the driver's
// reason, if there is a driver.
EFI_STATUS FlashCapsule(ByteSpan image, const FlashProgress& progress, std::u16string& message);

// Shows the last message with `announce`, and resets when that returns or after five seconds.
[[noreturn]] void FinishFlashAndReset(const std::function<void()>& announce);

}  // namespace utilities
