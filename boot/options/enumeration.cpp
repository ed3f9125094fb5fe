#include "boot/options/enumeration.h"

#include "base/byte_reader.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/launch/hot_keys.h"
#include "boot/legacy/legacy_order.h"
#include "boot/options/boot_entries.h"
#include "boot/options/device_text.h"
#include "boot/options/option_list.h"
#include "boot/options/variable_names.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/collation.h"

namespace boot {
namespace {

using engine::EngineVariable;

constexpr platform::VariableName kBootOptionCount{u"BootManager",
                                                  Guid{"B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"}};
constexpr platform::VariableName kDriverOptionCount{u"DriverManager",
                                                    Guid{"C0B4FB05-15E5-4588-9FE9-B3D39C067715"}};
constexpr platform::VariableName kBootEntryCount{u"BootNowCount",
                                                 Guid{"052E6EB0-F240-42C5-8309-45874545C6B4"}};

EFI_STATUS PublishCount(const platform::VariableName& variable, size_t count) {
  return platform::WriteVariableAs(variable, platform::kVolatileVariable,
                                   static_cast<uint16_t>(count));
}

Result<BootOption> ReadOption(uint16_t number, const std::u16string& name) {
  const PoolBuffer stored = TRY(platform::ReadVariableAlloc({name.c_str(), kGlobalVariableGuid}));
  BootOption option = TRY(ParseLoadOption(stored.bytes()));
  option.number = number;
  option.variable_name = name;
  return option;
}

void AddBootOption(uint16_t number, const std::u16string& name) {
  // Where two spellings name one number, the standard one counts.
  if (FindBootOption(number) != nullptr && name != BootVariableName(number)) return;
  auto option = ReadOption(number, name);
  if (!option) return;
  if (const auto size = GetBootOptionSuffix(option->path)) {
    option->description = WithoutTrailingBlanks(option->description) + *size;
  }
  BootOptionList().Add(std::move(*option));
}

void AddNumberedVariable(const NumberedVariable& variable) {
  switch (variable.kind) {
    case NumberedVariable::Kind::Boot:
      AddBootOption(variable.number, variable.name);
      break;
    case NumberedVariable::Kind::Driver:
      if (auto option = ReadOption(variable.number, variable.name)) {
        DriverOptionList().Add(std::move(*option));
      }
      break;
    case NumberedVariable::Kind::Key:
      AddBootHotKey(variable.name);
      break;
  }
}

void AddFirstBootOption() {
  const auto order = engine::ReadEngineVariableCached(EngineVariable::BootOrder);
  if (!order) return;
  if (const auto first = ReadAt<uint16_t>(*order)) AddBootOption(*first, BootVariableName(*first));
}

EFI_STATUS NormalizeOrder(const OptionList& list, const platform::VariableName& variable) {
  OptionOrder order;
  const auto append_once = [&](uint16_t number) {
    if (!Contains(order, number)) order.push_back(number);
  };
  for (const uint16_t number : ReadOrder(variable)) {
    const BootOption* option = list.Find(number);
    if (option != nullptr && option->active()) append_once(number);
  }
  for (const BootOption& option : list) {
    if (option.active()) append_once(option.number);
  }
  for (const BootOption& option : list) append_once(option.number);
  MoveHiddenOptionsLast(list, order);
  return WriteOrder(variable, order);
}

}  // namespace

EFI_STATUS EnumerateLoadOptions() {
  BootOptionList() = {};
  DriverOptionList() = {};
  TRY(platform::LocateUnicodeCollation());
  ClearBootHotKeys();

  if (ReadBootFlowCode() == BootFlowCode::HandBack) {
    AddFirstBootOption();
    return EFI_SUCCESS;
  }
  for (const NumberedVariable& variable : TRY(ListNumberedVariables())) {
    AddNumberedVariable(variable);
  }
  NormalizeBootOrder();
  NormalizeDriverOrder();
  return EFI_SUCCESS;
}

EFI_STATUS NormalizeBootOrder() {
  NormalizeOrder(BootOptionList(), kBootOrderVariable);
  RebuildLegacyDevOrder();
  engine::RefreshCachedVariable(EngineVariable::BootOrder);
  engine::RefreshCachedVariable(EngineVariable::LegacyDevOrder);
  return PublishBootCounts();
}

void NormalizeDriverOrder() {
  NormalizeOrder(DriverOptionList(), kDriverOrderVariable);
  PublishDriverCount();
  engine::RefreshCachedVariable(EngineVariable::DriverOrder);
}

EFI_STATUS PublishBootCounts() {
  PublishCount(kBootOptionCount, BootOptionList().size());
  return PublishCount(kBootEntryCount, CountBootEntries());
}

EFI_STATUS PublishDriverCount() {
  return PublishCount(kDriverOptionCount, DriverOptionList().size());
}

}  // namespace boot
