#include "frontend/system/running_firmware.h"

#include "base/services.h"
#include "platform/text/strings.h"
#include "protocols/flash_update.h"
#include "settings/board_identity.h"

namespace frontend {

FirmwareInfo FirmwareInfo::Of(const FirmwareIdentity& identity) {
  using platform::AsciiField;
  return {AsciiField(BytesOf(identity.model)),
          AsciiField(BytesOf(identity.version_major)) + AsciiField(BytesOf(identity.version_minor)),
          AsciiField(BytesOf(identity.date))};
}

FirmwareInfo RunningFirmware() {
  if (const auto* flash = Locate<FLASH_UPDATE_PROTOCOL>()) {
    return FirmwareInfo::Of(flash->Information->firmware);
  }
  return {settings::kBoardModel,
          std::string(settings::kFirmwareVersionMajor) + settings::kFirmwareVersionMinor,
          settings::kFirmwareDate};
}

}  // namespace frontend
