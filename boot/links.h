#pragma once

#include <memory>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"
#include "protocols/setup_access.h"

// What the boot manager needs of the subsystems above it. Each of them implements its interface
// and stores it in Links() from driver/wiring/. Running setup itself is engine::FrontEndLink's.
namespace boot {

class FrontEndLink {
 public:
  virtual ~FrontEndLink() = default;

  // Sets the flow's action code when a wizard or an update has to go on after its reset.
  virtual void CheckSetupEntryRequests() = 0;
  // Asks for the setup password and announces setup, once a boot.
  virtual void EnterSetupSession() = 0;
  // Runs the exit action with that code, if there is one.
  virtual void RunExitAction(uint8_t code) = 0;
  // The bits that an edit box sets while it handles a key.
  virtual uint64_t EditKeyState() const = 0;
  virtual EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt,
                                         char16_t* text, size_t max_length) = 0;
};

class SecureEraseLink {
 public:
  virtual ~SecureEraseLink() = default;

  // Requests setup when an erase has to go on after its reset.
  virtual void ReadSecureEraseRequest() = 0;
};

class OcProfileLink {
 public:
  virtual ~OcProfileLink() = default;

  // Shows the overclocking-profile page until it is closed, then the page that it replaced.
  // Without a USB volume it says so and returns EFI_LOAD_ERROR.
  virtual EFI_STATUS LaunchOcProfile(OcProfileCallback callback) = 0;
};

// A link that nobody connected is null, and the boot manager then does without.
struct BootLinks {
  std::unique_ptr<FrontEndLink> front_end;
  std::unique_ptr<SecureEraseLink> secure_erase;
  std::unique_ptr<OcProfileLink> oc_profile;
};

BootLinks& Links();

}  // namespace boot
