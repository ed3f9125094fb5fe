#pragma once

#include <memory>

#include "uefi/types.h"

// What the front end needs of the utilities above it. Each of them implements its interface and
// stores it in Links() from driver/wiring/.
namespace frontend {

class FirmwareUpdateLink {
 public:
  virtual ~FirmwareUpdateLink() = default;
  virtual EFI_STATUS RunPexoFlash() = 0;
};

class SecureEraseLink {
 public:
  virtual ~SecureEraseLink() = default;
  virtual void OpenSecureErasePage() = 0;
  // Setup has started after the reset that an erase asked for.
  virtual void ResumeSecureErase() = 0;
};

class ScreenCaptureLink {
 public:
  virtual ~ScreenCaptureLink() = default;
  virtual void OnPrintScreenKey() = 0;
};

class TuningWizardLink {
 public:
  virtual ~TuningWizardLink() = default;
  virtual void ShowTuningWizard() = 0;
  // Setup has started after the reset that switched RAID on: the wizard opens on that tab.
  virtual void ResumeRaidWizard() = 0;
};

// A link that nobody connected is null, and the front end then does without.
struct UtilityLinks {
  std::unique_ptr<FirmwareUpdateLink> firmware_update;
  std::unique_ptr<SecureEraseLink> secure_erase;
  std::unique_ptr<ScreenCaptureLink> screen_capture;
  std::unique_ptr<TuningWizardLink> tuning_wizard;
};

UtilityLinks& Links();

}  // namespace frontend
