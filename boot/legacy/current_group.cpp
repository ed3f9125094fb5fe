#include "boot/legacy/current_group.h"

#include "base/resident.h"
#include "boot/options/option_list.h"
#include "engine/variables/question_value.h"

namespace boot {
namespace {

struct GroupSelection {
  std::optional<uint16_t> option_number;
};

GroupSelection& Selection() { return Resident<GroupSelection>(); }

}  // namespace

const BootOption* CurrentLegacyGroup() {
  const std::optional<uint16_t> number = Selection().option_number;
  return number ? FindBootOption(*number) : nullptr;
}

void SelectLegacyGroup(size_t n) {
  for (const BootOption& option : BootOptionList()) {
    if (option.legacy() && !option.hidden() && n-- == 0) {
      Selection().option_number = option.number;
      return;
    }
  }
}

void PublishLegacyGroupSize() {
  if (const BootOption* option = CurrentLegacyGroup()) {
    engine::SetQuestionNumber(engine::EngineVariable::LegacyDeviceCount, 0, sizeof(uint16_t),
                              option->devices.size());
  }
}

}  // namespace boot
