#include "engine/hii/controller_name.h"

#include <span>

#include "base/owners.h"
#include "base/services.h"
#include "uefi/component_name.h"
#include "uefi/component_name2.h"

namespace engine {
namespace {

// Those who open a disk's disk I/O would name the file system or the partitions, not the disk.
constexpr Guid kDiskIoProtocol{"CE345171-BA0B-11D2-8E4F-00A0C969723B"};

std::optional<std::u16string> AskDriver(EFI_HANDLE driver, EFI_HANDLE controller,
                                        EFI_HANDLE child) {
  const char16_t* name = nullptr;
  const auto answers = [&](EFI_COMPONENT_NAME2_PROTOCOL* names, const char* language) {
    return names != nullptr &&
           !IsError(names->GetControllerName(names, controller, child, language, &name)) &&
           name != nullptr;
  };
  auto* names = ProtocolOn<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  if (answers(names, "en-US") || answers(names, "en") ||
      answers(ProtocolOn<EFI_COMPONENT_NAME_PROTOCOL>(driver), "eng")) {
    return name;
  }
  return std::nullopt;
}

bool Manages(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& opener, EFI_HANDLE child) {
  if (child == nullptr) return (opener.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
  return (opener.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) != 0 &&
         opener.ControllerHandle == child;
}

std::optional<std::u16string> AskOpeners(const Guid& protocol, EFI_HANDLE controller,
                                         EFI_HANDLE child) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* openers = nullptr;
  size_t count = 0;
  if (IsError(Boot().OpenProtocolInformation(controller, &protocol, &openers, &count))) {
    return std::nullopt;
  }
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(openers);
  for (const auto& opener : std::span(openers, count)) {
    if (!Manages(opener, child)) continue;
    if (auto name = AskDriver(opener.AgentHandle, controller, child)) return name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::u16string> GetControllerNameFromDriver(EFI_HANDLE controller, EFI_HANDLE child) {
  Guid** protocols = nullptr;
  size_t count = 0;
  if (IsError(Boot().ProtocolsPerHandle(controller, &protocols, &count))) return std::nullopt;
  const PoolPtr<Guid*> owner(protocols);
  for (const Guid* protocol : std::span(protocols, count)) {
    if (*protocol == kDiskIoProtocol) continue;
    if (auto name = AskOpeners(*protocol, controller, child)) return name;
  }
  return std::nullopt;
}

}  // namespace engine
