#include "board/forms/form_status.h"

#include "board/forms/form_driver.h"
#include "board/forms/working_copy.h"
#include "generated/forms/mainboard.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "uefi/driver_health.h"

namespace board {
namespace {

namespace mainboard = forms::mainboard;
using mainboard::TextId;

constexpr uint32_t kOptionHidden = 0x08;

// The form has one choice for each option number up to that of the last text.
struct LoadOptionChoices {
  const char16_t* order;
  const char16_t* name_format;
  TextId first, last;
};
constexpr LoadOptionChoices kBootChoices{u"BootOrder", u"Boot%04X", TextId::BootOption0,
                                         TextId::BootOption15};
constexpr LoadOptionChoices kDriverChoices{u"DriverOrder", u"Driver%04X", TextId::DriverOption0,
                                           TextId::DriverOption3};
static_assert(Raw(kBootChoices.last) - Raw(kBootChoices.first) == 15);
static_assert(Raw(kDriverChoices.last) - Raw(kDriverChoices.first) == 3);

struct OptionSummary {
  std::u16string description;
  bool hidden = false;
  bool legacy = false;
};

Result<OptionSummary> ReadOption(const std::u16string& name) {
  const PoolBuffer stored = TRY(platform::ReadVariableAlloc({name.c_str(), kGlobalVariableGuid}));
  ByteReader in(stored.bytes());
  OptionSummary option;
  option.hidden = (TRY(in.U32()) & kOptionHidden) != 0;
  TRY(in.U16());
  option.description = TRY(in.Ucs2String());
  option.legacy = TRY(in.U8()) == Raw(DevicePathType::Bbs);
  return option;
}

// Returns the mask of the options that can be deleted.
uint32_t NameChoices(FormDriver& driver, const LoadOptionChoices& choices) {
  uint32_t deletable = 0;
  const auto order = platform::ReadVariableAlloc({choices.order, kGlobalVariableGuid}).value_or({});
  for (const uint16_t number : ReadArray<uint16_t>(order.bytes())) {
    if (number > Raw(choices.last) - Raw(choices.first)) continue;
    const auto option = ReadOption(platform::WideSPrint(choices.name_format, number));
    if (!option || option->hidden || option->legacy) continue;
    deletable |= 1U << number;
    driver.SetText(Raw(choices.first) + number, option->description);
  }
  return deletable;
}

template <typename Store>
void Publish(const Store& value) {
  platform::WriteVariableAs({Store::kName, Store::kGuid}, platform::kVolatileVariable, value);
}

}  // namespace

void PublishFormStatus(FormDriver& driver) {
  Publish(mainboard::Status{.boot_options = NameChoices(driver, kBootChoices),
                            .driver_options = NameChoices(driver, kDriverChoices),
                            .always_zero = 0});
  mainboard::DrvHealthCount health{};
  health.count = HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>().size();
  Publish(health);
}

void WithdrawLoadOption(LoadOptionKind kind, uint16_t number) {
  auto* status = WorkingCopy<mainboard::Status>();
  if (status == nullptr || number >= 32) return;
  if (kind == LoadOptionKind::Boot) {
    status->boot_options &= ~(1U << number);
  } else {
    status->driver_options &= ~(1U << number);
  }
}

}  // namespace board
