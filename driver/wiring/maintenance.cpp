#include "boot/links.h"
#include "driver/wiring/wiring.h"
#include "frontend/links.h"
#include "utilities/capture/screen_capture.h"
#include "utilities/erase/erase_page.h"
#include "utilities/flash/flash_page.h"
#include "utilities/flash/internet_route.h"
#include "utilities/net/update_flow.h"
#include "utilities/profiles/profile_page.h"
#include "utilities/wizard/tuning_wizard.h"

namespace driver {
namespace {

class ScreenCapture final : public frontend::ScreenCaptureLink {
  void OnPrintScreenKey() override { utilities::OnPrintScreenKey(); }
};

class FirmwareUpdate final : public frontend::FirmwareUpdateLink {
  EFI_STATUS RunPexoFlash() override { return utilities::RunPexoFlash(); }
};

class SecureErasePage final : public frontend::SecureEraseLink {
  void OpenSecureErasePage() override { utilities::OpenSecureErasePage(); }
  void ResumeSecureErase() override { utilities::OpenSecureErasePage(); }
};

class TuningWizard final : public frontend::TuningWizardLink {
  void ShowTuningWizard() override { utilities::ShowTuningWizard(); }
  void ResumeRaidWizard() override { utilities::ResumeRaidWizard(); }
};

class SecureEraseRequest final : public boot::SecureEraseLink {
  void ReadSecureEraseRequest() override { utilities::ReadSecureEraseRequest(); }
};

class OcProfile final : public boot::OcProfileLink {
  EFI_STATUS LaunchOcProfile(OcProfileCallback callback) override {
    return utilities::LaunchOcProfile(callback);
  }
};

}  // namespace

void ConnectMaintenanceUtilities() {
  frontend::Links().screen_capture = std::make_unique<ScreenCapture>();
  frontend::Links().firmware_update = std::make_unique<FirmwareUpdate>();
  frontend::Links().secure_erase = std::make_unique<SecureErasePage>();
  frontend::Links().tuning_wizard = std::make_unique<TuningWizard>();
  boot::Links().secure_erase = std::make_unique<SecureEraseRequest>();
  boot::Links().oc_profile = std::make_unique<OcProfile>();
  utilities::InternetRouteLink() = utilities::net::MakeInternetRoute();
}

}  // namespace driver
