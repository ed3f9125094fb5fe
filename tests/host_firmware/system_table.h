#pragma once

#include <vector>

#include "uefi/system_table.h"

namespace host {

class Firmware;

// The system table and both service tables, and the few services that belong to no other class.
class SystemTable {
 public:
  explicit SystemTable(Firmware& firmware);

  EFI_SYSTEM_TABLE* get() { return &table_; }
  // As last set; 0 when the watchdog is off.
  size_t watchdog_seconds() const { return watchdog_seconds_; }

 private:
  void FillBootServices();
  void FillRuntimeServices();

  EFI_STATUS InstallConfigurationTable(const Guid* guid, void* table);
  EFI_STATUS GetNextMonotonicCount(uint64_t* count);
  EFI_STATUS SetWatchdogTimer(size_t seconds, uint64_t code, size_t data_size,
                              const char16_t* data);

  EFI_SYSTEM_TABLE table_{};
  EFI_BOOT_SERVICES boot_{};
  EFI_RUNTIME_SERVICES runtime_{};
  std::vector<EFI_CONFIGURATION_TABLE> configuration_;
  uint64_t monotonic_count_ = 0;
  size_t watchdog_seconds_ = 0;
};

}  // namespace host
