#include "boot/options/deletion.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/services.h"
#include "boot/options/boot_entries.h"
#include "boot/options/option_list.h"
#include "engine/message_box.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"

namespace boot {
namespace {

using engine::EngineVariable;

// False when nothing was changed.
bool RemoveOption(OptionList& list, EngineVariable order_variable, uint16_t number) {
  const BootOption* option = list.Find(number);
  const auto cached = engine::GetCachedVariableCopy(order_variable);
  if (option == nullptr || option->legacy() || !cached) return false;

  // A disabled option is in the order only as a marker.
  OptionOrder order = ReadArray<uint16_t>(*cached);
  if (std::erase(order, number) == 0) {
    const auto marker = std::find(order.begin(), order.end(), list.disabled_marker());
    if (marker != order.end()) order.erase(marker);
  }
  list.Remove(number);
  order.resize(std::min(order.size(), list.size()));
  MoveHiddenOptionsLast(list, order);
  (*engine::WorkingCache())[order_variable] = Copy(ElementBytes(order));
  return true;
}

EFI_STATUS SetCount(EngineVariable variable, size_t count) {
  return engine::SetQuestionNumber(variable, 0, sizeof(uint16_t), count);
}

EFI_STATUS ReportSuccess(const std::u16string& message) {
  return engine::ShowPostMessageBox(u"SUCCESS", message).status();
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  TRY(Require<POST_MANAGER_PROTOCOL>());
  if (!RemoveOption(BootOptionList(), EngineVariable::BootOrder, number)) return EFI_SUCCESS;
  SetCount(EngineVariable::BootOptionCount, BootOptionList().size());
  TRY(SetCount(EngineVariable::BootEntryCount, CountBootEntries()));
  return ReportSuccess(u"Boot Option Deleted Successfully");
}

void DeleteDriverOption(uint16_t number) {
  if (Locate<POST_MANAGER_PROTOCOL>() == nullptr) return;
  if (!RemoveOption(DriverOptionList(), EngineVariable::DriverOrder, number)) return;
  if (IsError(SetCount(EngineVariable::DriverOptionCount, DriverOptionList().size()))) return;
  ReportSuccess(u"Driver Deleted Successfully");
}

void RestoreDeletedOptions() {
  BootOptionList().RestoreRemoved();
  DriverOptionList().RestoreRemoved();
}

}  // namespace boot
