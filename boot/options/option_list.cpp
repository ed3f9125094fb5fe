#include "boot/options/option_list.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "platform/text/format.h"

namespace boot {
namespace {

struct OptionLists {
  OptionList boot;
  OptionList driver;
};

}  // namespace

OptionList& BootOptionList() { return Resident<OptionLists>().boot; }
OptionList& DriverOptionList() { return Resident<OptionLists>().driver; }

OptionOrder ReadOrder(const platform::VariableName& variable) {
  const auto stored = platform::ReadVariableAlloc(variable);
  return stored ? ReadArray<uint16_t>(stored->bytes()) : OptionOrder();
}

EFI_STATUS WriteOrder(const platform::VariableName& variable, const OptionOrder& order) {
  if (order.empty()) return platform::DeleteVariable(variable);
  return platform::WriteVariable(variable, platform::kStoredRuntimeVariable, ElementBytes(order));
}

bool Contains(std::span<const uint16_t> order, uint16_t number) {
  return std::find(order.begin(), order.end(), number) != order.end();
}

std::u16string BootVariableName(uint16_t number) {
  return platform::WideSPrint(u"Boot%04X", number);
}

BootOption* OptionList::Find(uint16_t number) {
  return const_cast<BootOption*>(std::as_const(*this).Find(number));
}

const BootOption* OptionList::Find(uint16_t number) const {
  for (const BootOption& option : options_) {
    if (option.number == number) return &option;
  }
  return nullptr;
}

void OptionList::Add(BootOption option) {
  if (BootOption* same = Find(option.number)) {
    *same = std::move(option);
    return;
  }
  options_.push_back(std::move(option));
  while (disabled_marker_ > 0 && Find(disabled_marker_) != nullptr) --disabled_marker_;
}

void OptionList::Remove(uint16_t number) {
  BootOption* option = Find(number);
  if (option == nullptr) return;
  const ptrdiff_t position = option - options_.data();
  removed_.push_back({static_cast<size_t>(position), std::move(*option)});
  options_.erase(options_.begin() + position);
}

void OptionList::RestoreRemoved() {
  for (; !removed_.empty(); removed_.pop_back()) {
    auto& [position, option] = removed_.back();
    options_.insert(options_.begin() + static_cast<ptrdiff_t>(std::min(position, size())),
                    std::move(option));
  }
}

EFI_STATUS OptionList::DeleteRemovedVariables() {
  EFI_STATUS result = EFI_SUCCESS;
  std::erase_if(removed_, [&](const Removed& removed) {
    const EFI_STATUS status =
        platform::DeleteVariable({removed.option.variable_name.c_str(), kGlobalVariableGuid});
    if (IsError(status)) result = status;
    return !IsError(status);
  });
  return result;
}

void MoveHiddenOptionsLast(const OptionList& list, std::span<uint16_t> order) {
  const auto hidden = [&](uint16_t number) {
    const BootOption* option = list.Find(number);
    return option != nullptr && option->hidden();
  };
  for (auto entry = order.begin(); entry != order.end(); ++entry) {
    const auto visible = std::find_if_not(entry, order.end(), hidden);
    if (visible == order.end()) return;
    std::iter_swap(entry, visible);
  }
}

}  // namespace boot
