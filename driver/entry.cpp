#include "driver/entry.h"

#include <utility>

#include "base/owners.h"
#include "base/resident.h"
#include "boot/hooks/entry_init.h"
#include "boot/logo/bgrt.h"
#include "boot/post/console_watch.h"
#include "boot/post_manager/post_manager.h"
#include "boot/security/settings_guard.h"
#include "driver/hook_table.h"
#include "driver/wiring/wiring.h"
#include "engine/blob/setup_data_blob.h"
#include "engine/browser/form_browser.h"
#include "engine/hii/protocols.h"
#include "engine/lifecycle.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "protocols/logo_invalidate.h"
#include "textui/screen/screen.h"

namespace driver {
namespace {

struct EngineProtocols {
  InstalledProtocol post_manager;
  InstalledProtocol logo_invalidate;
};

EFI_STATUS LoadSetupData(EFI_HANDLE image) {
  auto blob = engine::LoadSetupDataBlob(image);
  if (!blob) return engine::ReleaseSetupResources(blob.status());
  blob->string_ids = {.title = Raw(StringId::TitleLine), .version = Raw(StringId::VersionLine)};
  engine::MapSetupDataBlob(*std::move(blob));
  boot::GuardSettingsAtStart();
  return engine::LoadVariableCache();
}

EFI_STATUS InstallProtocols() {
  auto& installed = Resident<EngineProtocols>();
  installed.post_manager = TRY(InstalledProtocol::Install(nullptr, &boot::PostManager()));
  EFI_HANDLE handle = installed.post_manager.handle();
  engine::State().engine_handle = handle;

  // The machine can boot without these two.
  engine::InstallFormBrowser(handle);
  installed.logo_invalidate =
      InstalledProtocol::Install(handle, &boot::LogoInvalidateProtocol()).value_or({});
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EngineEntryPoint(EFI_HANDLE image) {
  engine::State().image_handle = image;
  engine::UseHookTable(BoardHookTable());
  ConnectSubsystems();

  engine::RegisterOwnPackageList(image);  // Without its strings the driver still boots the machine.
  TRY(engine::LocateHiiProtocols());
  TRY(textui::AllocateScreenBuffers());
  TRY(LoadSetupData(image));

  engine::CallHooks(engine::HOOK_ENTRY_INIT, [] { boot::EntryInit(); });
  engine::State().post_state = PostState::NotStarted;
  TRY(InstallProtocols());
  return boot::RegisterConsoleNotifications();
}

}  // namespace driver
