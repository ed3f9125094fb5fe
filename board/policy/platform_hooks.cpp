#include "board/policy/platform_hooks.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/policy/cmos.h"
#include "platform/firmware/variables.h"
#include "protocols/platform_hooks.h"

namespace board {
namespace {

constexpr platform::VariableName kAlternateLoader{u"AlternateLoader", kBoardVariableGuid};

struct KeyPolls {
  size_t count = 0;
};

EFI_STATUS EFIAPI OnSetupEntry() {
  MarkSetupOpen();
  return EFI_SUCCESS;
}

bool EFIAPI IsAlternateLoaderDue() {
  return platform::VariableExists(kAlternateLoader) &&
         !IsError(platform::DeleteVariable(kAlternateLoader));
}

EFI_STATUS EFIAPI GetAlternateLoader(AlternateLoader* loader) {
  *loader = TRY(platform::ReadVariableAs<AlternateLoader>(kAlternateLoader));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Poll(PLATFORM_POST_KEY_PROTOCOL* /*self*/, size_t /*flags*/) {
  ++Resident<KeyPolls>().count;
  return EFI_SUCCESS;
}

void EFIAPI BeforeBoot() {
  Log(u"board: starting a loader, after %ld key polls", Resident<KeyPolls>().count);
}

void EFIAPI AfterBoot() { Log(u"board: the loader returned"); }

struct PlatformHooks {
  PLATFORM_SETUP_HOOK_PROTOCOL setup{nullptr, OnSetupEntry, IsAlternateLoaderDue,
                                     GetAlternateLoader};
  PLATFORM_POST_KEY_PROTOCOL post_keys{nullptr, Poll};
  PLATFORM_BOOT_HOOK_PROTOCOL boot{BeforeBoot, AfterBoot};
};

}  // namespace

EFI_STATUS StartPlatformHooks() {
  PlatformHooks& hooks = Resident<PlatformHooks>();
  TRY(Publish(&hooks.setup));
  TRY(Publish(&hooks.post_keys));
  return Publish(&hooks.boot).status();
}

}  // namespace board
