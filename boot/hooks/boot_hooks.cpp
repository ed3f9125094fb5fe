#include "boot/hooks/boot_hooks.h"

#include "base/services.h"
#include "boot/launch/launch.h"
#include "boot/launch/loader_image.h"
#include "boot/legacy/bbs_table.h"
#include "boot/options/option_list.h"
#include "platform/firmware/signals.h"
#include "platform/text/strings.h"
#include "protocols/boot_stages.h"
#include "protocols/platform_hooks.h"
#include "uefi/block_io.h"
#include "uefi/simple_file_system.h"

namespace boot {
namespace {

constexpr Guid kFastBootGuid{"B540A530-6978-4DA7-91CB-7207D764D262"};

std::optional<std::u16string> AlternateLoaderFile() {
  constexpr size_t kLongestPath = 99;
  auto* platform_hooks = Locate<PLATFORM_SETUP_HOOK_PROTOCOL>();
  if (platform_hooks == nullptr) return std::nullopt;
  AlternateLoader loader{};
  platform_hooks->GetAlternateLoader(&loader);
  if (loader.enabled != 1 || !platform_hooks->IsAlternateLoaderDue()) return std::nullopt;
  const std::u16string folder = platform::Ucs2Field(BytesOf(loader.folder));
  return (u"EFI\\" + folder + u"\\Boot\\bootmgfw.efi").substr(0, kLongestPath);
}

bool IsOnFixedDisk(EFI_HANDLE volume) {
  const auto* block_io = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
  return block_io != nullptr && !block_io->Media->RemovableMedia;
}

}  // namespace

void BootMenuLaunchHook() {
  constexpr uint32_t kCalled = 0x55AA55AA;
  platform::WriteVariableAs({u"BbsPopupCalled", kFastBootGuid}, platform::kVolatileVariable,
                            kCalled);
  BootSelectedThenRemaining();
}

EFI_STATUS PlatformBeforeBootHook() {
  TRY(Require<PLATFORM_BOOT_HOOK_PROTOCOL>())->BeforeBoot();
  return EFI_SUCCESS;
}

EFI_STATUS PlatformAfterBootHook() {
  TRY(Require<PLATFORM_BOOT_HOOK_PROTOCOL>())->AfterBoot();
  return EFI_SUCCESS;
}

void StartAlternateOsLoaderHook() {
  const auto file = AlternateLoaderFile();
  if (!file) return;
  for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (!IsOnFixedDisk(volume)) continue;
    if (const auto image = LoadBootImage(platform::BuildFileDevicePath(volume, *file))) {
      platform::SignalStageGuid(kBeforeBootStage);
      Boot().StartImage(*image, nullptr, nullptr);
    }
  }
}

EFI_STATUS DeleteLastBootHook() { return platform::DeleteVariable({u"LastBoot", kFastBootGuid}); }

EFI_STATUS RetryLegacyGroupHook() {
  auto* bios = TRY(LocateLegacyBios());
  TRY(GetBbsInfo());
  const BootOption* option =
      FindBootOption(TRY(platform::ReadVariableAs<uint16_t>(kBootCurrentVariable)));
  if (option == nullptr) return EFI_NOT_FOUND;
  for (size_t tried = 1; tried < option->devices.size(); ++tried) {
    bios->LegacyBoot(bios, option->path.get(), 0, nullptr);
  }
  return EFI_SUCCESS;
}

}  // namespace boot
