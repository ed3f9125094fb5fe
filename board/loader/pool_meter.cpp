#include "board/loader/pool_meter.h"

#include <algorithm>
#include <unordered_map>

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "platform/firmware/device_path.h"
#include "protocols/boot_stages.h"
#include "uefi/loaded_image.h"

namespace board {
namespace {

constexpr Guid kSetupDriverFile{"7C4B2E90-D615-4A3F-8B07-5E9A1C63D2F4"};

struct Meter {
  DriverPoolUse use;
  decltype(EFI_BOOT_SERVICES::AllocatePool) allocate = nullptr;
  decltype(EFI_BOOT_SERVICES::FreePool) free = nullptr;
  // The driver's image, empty until it is loaded.
  uintptr_t image_start = 0;
  uintptr_t image_end = 0;
  // The size of each block that the driver holds.
  std::unordered_map<void*, size_t> blocks;
  bool busy = false;
  bool limited = false;
  Event loaded;
  Event wait_ended;
  void* registration = nullptr;
};

Meter& Active() { return Resident<Meter>(); }

bool FromDriver(const void* caller) {
  const auto address = reinterpret_cast<uintptr_t>(caller);
  return address >= Active().image_start && address < Active().image_end;
}

// The list changes at the highest TPL that may still take pool, so that a notification that
// allocates cannot come in between. The list's own memory comes and goes through the wrapped
// services too, and is never the driver's.
class Bookkeeping {
 public:
  Bookkeeping() : old_(Boot().RaiseTPL(TPL_NOTIFY)) { Active().busy = true; }
  ~Bookkeeping() {
    Active().busy = false;
    Boot().RestoreTPL(old_);
  }

 private:
  EFI_TPL old_;
};

bool IsBeyondLimit(const Meter& meter, size_t size) {
  return meter.limited && meter.use.bytes + size > meter.use.held_at_limit + meter.use.limit;
}

EFI_STATUS EFIAPI MeteredAllocate(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  Meter& meter = Active();
  const bool from_driver = !meter.busy && FromDriver(__builtin_return_address(0));
  if (from_driver && IsBeyondLimit(meter, size)) {
    ++meter.use.refused;
    return EFI_OUT_OF_RESOURCES;
  }
  const EFI_STATUS status = meter.allocate(type, size, buffer);
  if (IsError(status) || !from_driver) return status;
  const Bookkeeping bookkeeping;
  meter.blocks[*buffer] = size;
  meter.use.bytes += size;
  meter.use.peak = std::max(meter.use.peak, meter.use.bytes);
  return status;
}

// Whoever frees a block of the driver's, the driver holds it no longer: it may have handed it
// over, as configuration results are.
EFI_STATUS EFIAPI MeteredFree(void* buffer) {
  Meter& meter = Active();
  if (!meter.busy) {
    const Bookkeeping bookkeeping;
    if (auto block = meter.blocks.find(buffer); block != meter.blocks.end()) {
      meter.use.bytes -= block->second;
      meter.blocks.erase(block);
    }
  }
  return meter.free(buffer);
}

void EFIAPI FindDriver(EFI_EVENT /*event*/, void* /*context*/) {
  Meter& meter = Active();
  for (;;) {
    size_t size = sizeof(EFI_HANDLE);
    EFI_HANDLE handle = nullptr;
    if (IsError(Boot().LocateHandle(ByRegisterNotify, nullptr, meter.registration, &size, &handle)))
      return;
    const auto* image = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(handle);
    if (image == nullptr) continue;
    const platform::DevicePath path(image->FilePath);
    const auto file = path.Find(DeviceNodeKind::FirmwareFile);
    if (!file || file->As<Guid>().value_or(Guid{}) != kSetupDriverFile) continue;
    meter.image_start = reinterpret_cast<uintptr_t>(image->ImageBase);
    meter.image_end = meter.image_start + image->ImageSize;
  }
}

void EFIAPI BeginLimit(EFI_EVENT /*event*/, void* /*context*/) {
  Meter& meter = Active();
  if (meter.limited) return;
  meter.use.held_at_limit = meter.use.bytes;
  meter.limited = true;
}

}  // namespace

Result<DriverPoolUse*> StartPoolMeter() {
  Meter& meter = Active();
  if (meter.allocate != nullptr) return &meter.use;
  meter.loaded = TRY(Event::OnProtocol(EFI_LOADED_IMAGE_PROTOCOL::kGuid, FindDriver, nullptr,
                                       &meter.registration));
  EFI_BOOT_SERVICES& boot = Boot();
  meter.allocate = boot.AllocatePool;
  meter.free = boot.FreePool;
  boot.AllocatePool = MeteredAllocate;
  boot.FreePool = MeteredFree;
  boot.Hdr.CRC32 = 0;
  uint32_t crc = 0;
  boot.CalculateCrc32(&boot, boot.Hdr.HeaderSize, &crc);
  boot.Hdr.CRC32 = crc;
  return &meter.use;
}

EFI_STATUS LimitDriverPool(uint64_t limit) {
  Meter& meter = Active();
  meter.use.limit = limit;
  meter.wait_ended = TRY(Event::OnProtocol(kWaitEndsStage, BeginLimit, nullptr));
  return EFI_SUCCESS;
}

}  // namespace board
