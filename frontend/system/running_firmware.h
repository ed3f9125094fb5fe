#pragma once

#include <string>

struct FirmwareIdentity;

namespace frontend {

struct FirmwareInfo {
  static FirmwareInfo Of(const FirmwareIdentity& identity);

  std::string model;
  std::string version;  // Both parts, as in "0104".
  std::string date;
};

// As the platform's flash protocol reports it; without one, what this driver was built with.
FirmwareInfo RunningFirmware();

}  // namespace frontend
