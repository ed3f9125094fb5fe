#pragma once

#include <memory>
#include <string>
#include <vector>

namespace utilities {

enum class EraseState : uint8_t { Ready, Frozen, Locked, NotSupported };

enum class EraseResult : uint8_t {
  Erased = 0,
  Frozen = 1,
  PasswordRefused = 2,
  IdentifyFailed = 4,
  EraseFailed = 5,
  PrepareFailed = 6,
  Refused = 7,
};

// A solid-state drive as it was found, and the commands that erase it.
class EraseDrive {
 public:
  static constexpr uint32_t kDefaultEraseSeconds = 240;

  virtual ~EraseDrive() = default;

  // Destroys all data on the drive, and blocks until that is done.
  virtual EraseResult SecureEraseDrive() = 0;

  std::u16string port;  // Empty when the connector is not known.
  std::u16string model;
  std::u16string size;
  EraseState state = EraseState::NotSupported;
  uint32_t erase_seconds = kDefaultEraseSeconds;
};

using EraseDriveList = std::vector<std::unique_ptr<EraseDrive>>;

// The NVMe namespaces, then the SATA drives. Looking changes nothing on any of them.
EraseDriveList DiscoverEraseDrives();

}  // namespace utilities
