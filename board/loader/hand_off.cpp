#include "board/loader/hand_off.h"

#include "base/byte_writer.h"
#include "base/services.h"
#include "board/board.h"
#include "board/loader/emulator_files.h"
#include "platform/firmware/hobs.h"
#include "platform/firmware/variables.h"

namespace board {
namespace {

constexpr std::string_view kCapsuleFile = "opt/kesto/capsule";
constexpr std::string_view kRecoveryFile = "opt/kesto/recovery";

// The CRC-32 of the file that was last obeyed.
constexpr platform::VariableName kLastRequest{u"LastSpecialBoot", kBoardVariableGuid};
constexpr platform::VariableName kBootFlow{u"BootFlow",
                                           Guid{"EF152FB4-7B2F-427D-BDB4-7E0A05826E64"}};
constexpr uint32_t kOpenSetupFlow = 0xA002;

EFI_STATUS TakeRequest(ByteSpan file) {
  uint32_t crc = 0;
  TRY(Boot().CalculateCrc32(file.data(), file.size(), &crc));
  const auto last = platform::ReadVariableAs<uint32_t>(kLastRequest);
  if (last && *last == crc) return EFI_ALREADY_STARTED;
  return platform::WriteVariableAs(kLastRequest, platform::kStoredVariable, crc);
}

// Publishes a copy of the platform's list, with another boot mode and with the capsule if any.
EFI_STATUS PublishHobList(EFI_BOOT_MODE mode, ByteSpan capsule) {
  const auto* next = reinterpret_cast<const uint8_t*>(platform::GetHobList());
  if (next == nullptr) return EFI_NOT_FOUND;
  ByteWriter list;
  for (;;) {
    const auto* hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(next);
    if (hob->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST) break;
    list.Append({next, hob->HobLength});
    next += hob->HobLength;
  }
  list.Patch(offsetof(EFI_HOB_HANDOFF_INFO_TABLE, BootMode), mode);
  if (!capsule.empty()) {
    list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                                    reinterpret_cast<uintptr_t>(capsule.data()),
                                    capsule.size()});
  }
  list.Append({next, sizeof(EFI_HOB_GENERIC_HEADER)});
  return Boot().InstallConfigurationTable(&kHobListGuid,
                                          TRY(PoolBuffer::CopyOf(list.bytes())).Release());
}

}  // namespace

EFI_STATUS PrepareSpecialBoot() {
  if (auto capsule = ReadEmulatorFile(kCapsuleFile)) {
    TRY(TakeRequest(capsule->bytes()));
    TRY(PublishHobList(BOOT_ON_FLASH_UPDATE, capsule->bytes()));
    capsule->Release();  // The list points at it.
  } else {
    TRY(TakeRequest(TRY(ReadEmulatorFile(kRecoveryFile)).bytes()));
    TRY(PublishHobList(BOOT_IN_RECOVERY_MODE, {}));
  }
  return platform::WriteVariableAs(kBootFlow, platform::kVolatileVariable, kOpenSetupFlow);
}

}  // namespace board
