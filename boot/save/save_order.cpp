#include "boot/save/save_order.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "boot/options/option_list.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"

namespace boot {
namespace {

enum class AnnounceChange : bool { No, Yes };

// An option that can no longer be read is passed over, and so is a refused write that would have
// changed nothing.
EFI_STATUS StoreAttributes(const BootOption& option) {
  const platform::VariableName variable{option.variable_name.c_str(), kGlobalVariableGuid};
  auto stored = platform::ReadVariableAlloc(variable);
  if (!stored) return EFI_SUCCESS;
  const auto before = ReadAt<uint32_t>(stored->bytes());
  if (!before) return EFI_SUCCESS;
  std::memcpy(stored->data(), &option.attributes, sizeof option.attributes);
  const EFI_STATUS status =
      platform::WriteVariable(variable, platform::kStoredRuntimeVariable, stored->bytes());
  return *before == option.attributes ? EFI_SUCCESS : status;
}

EFI_STATUS StoreActiveBits(OptionList& list, const OptionOrder& edited) {
  EFI_STATUS result = EFI_SUCCESS;
  for (BootOption& option : list) {
    if (!option.hidden()) {
      option.attributes &= ~LOAD_OPTION_ACTIVE;
      if (Contains(edited, option.number)) option.attributes |= LOAD_OPTION_ACTIVE;
    }
    if (const EFI_STATUS status = StoreAttributes(option); IsError(status)) result = status;
  }
  return result;
}

// Each marker becomes the next disabled option. A default order may name options that are gone,
// and lack new ones.
OptionOrder ResolveOrder(const OptionList& list, const OptionOrder& edited) {
  OptionOrder order;
  const auto append_once = [&](uint16_t number) {
    if (!Contains(order, number)) order.push_back(number);
  };
  auto disabled = list.begin();
  for (const uint16_t number : edited) {
    if (list.Find(number) != nullptr) append_once(number);
    if (number != list.disabled_marker()) continue;
    disabled = std::find_if(disabled, list.end(), [](const BootOption& option) {
      return !option.active() && !option.hidden();
    });
    if (disabled != list.end()) append_once((disabled++)->number);
  }
  for (const BootOption& option : list) append_once(option.number);
  return order;
}

EFI_STATUS SaveOrder(OptionList& list, const platform::VariableName& variable, ByteSpan bytes,
                     AnnounceChange announce) {
  const OptionOrder edited = ReadArray<uint16_t>(bytes);
  // An order that was never loaded is no wish to disable everything.
  if (edited.empty() && !list.empty()) return EFI_SUCCESS;

  const EFI_STATUS options_status = StoreActiveBits(list, edited);
  const OptionOrder order = ResolveOrder(list, edited);
  const bool changed = order != ReadOrder(variable);
  if (changed && announce == AnnounceChange::Yes) {
    platform::SignalStageGuid(kBootOrderChangedStage);
  }
  // The order goes first, so that it never names an option that is gone.
  if (const EFI_STATUS status = WriteOrder(variable, order); changed) TRY(status);
  TRY(list.DeleteRemovedVariables());
  return options_status;
}

}  // namespace

EFI_STATUS SaveBootOrder(ByteSpan edited) {
  return SaveOrder(BootOptionList(), kBootOrderVariable, edited, AnnounceChange::Yes);
}

EFI_STATUS SaveDriverOrder(ByteSpan edited) {
  return SaveOrder(DriverOptionList(), kDriverOrderVariable, edited, AnnounceChange::No);
}

}  // namespace boot
