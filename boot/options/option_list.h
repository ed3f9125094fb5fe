#pragma once

#include <span>
#include <vector>

#include "boot/options/boot_option.h"
#include "platform/firmware/variables.h"
#include "uefi/runtime_services.h"

namespace boot {

inline constexpr platform::VariableName kBootOrderVariable{u"BootOrder", kGlobalVariableGuid};
inline constexpr platform::VariableName kDriverOrderVariable{u"DriverOrder", kGlobalVariableGuid};
inline constexpr platform::VariableName kBootCurrentVariable{u"BootCurrent", kGlobalVariableGuid};

// Option numbers, as in BootOrder and DriverOrder.
using OptionOrder = std::vector<uint16_t>;

// Empty when the variable does not exist.
OptionOrder ReadOrder(const platform::VariableName& variable);
// An empty order deletes the variable.
EFI_STATUS WriteOrder(const platform::VariableName& variable, const OptionOrder& order);
bool Contains(std::span<const uint16_t> order, uint16_t number);

// "Boot0001" for 1.
std::u16string BootVariableName(uint16_t number);

// The boot options or the driver options, in the variable store's order. Pointers into the list
// last until an option is added, removed or restored: keep the number instead.
class OptionList {
 public:
  auto begin() { return options_.begin(); }
  auto end() { return options_.end(); }
  auto begin() const { return options_.begin(); }
  auto end() const { return options_.end(); }
  size_t size() const { return options_.size(); }
  bool empty() const { return options_.empty(); }
  const BootOption& operator[](size_t position) const { return options_[position]; }

  BootOption* Find(uint16_t number);
  const BootOption* Find(uint16_t number) const;

  // Stands for a disabled entry in a cached order: the highest number that no option uses.
  uint16_t disabled_marker() const { return disabled_marker_; }
  // For a POST presenter, which is given the marker itself.
  uint16_t* disabled_marker_address() { return &disabled_marker_; }

  // Takes the place of an option with the same number.
  void Add(BootOption option);

  // A removed option's variable stays until a save deletes it; a discard brings the option back.
  void Remove(uint16_t number);
  void RestoreRemoved();
  // Returns the last failure; the options that it concerns stay due.
  EFI_STATUS DeleteRemovedVariables();

 private:
  struct Removed {
    size_t position;
    BootOption option;
  };

  std::vector<BootOption> options_;
  std::vector<Removed> removed_;  // Oldest first.
  uint16_t disabled_marker_ = 0xFFFF;
};

OptionList& BootOptionList();
OptionList& DriverOptionList();

inline BootOption* FindBootOption(uint16_t number) { return BootOptionList().Find(number); }
inline BootOption* FindDriverOption(uint16_t number) { return DriverOptionList().Find(number); }
inline uint16_t DisabledBootMarker() { return BootOptionList().disabled_marker(); }
inline uint16_t DisabledDriverMarker() { return DriverOptionList().disabled_marker(); }

// Swaps entries until the visible options of `list` come before the hidden ones.
void MoveHiddenOptionsLast(const OptionList& list, std::span<uint16_t> order);

}  // namespace boot
