#include "board/forms/board_forms.h"

#include "base/resident.h"
#include "board/forms/mainboard_driver.h"
#include "board/variables/form_variables.h"
#include "generated/forms/mainboard_package.h"
#include "generated/forms/pending_update_package.h"
#include "generated/forms/recovery_package.h"
#include "generated/forms/startup_error_package.h"
#include "platform/firmware/variables.h"
#include "protocols/boot_stages.h"

namespace board {
namespace {

constexpr platform::VariableName kBootFlow{u"BootFlow",
                                           Guid{"EF152FB4-7B2F-427D-BDB4-7E0A05826E64"}};

// The page that a boot-flow code opens. It is registered only then, as it would be a tab.
struct FlowPage {
  uint32_t flow;
  Guid form_set;
  ByteSpan package_list;
};

constexpr FlowPage kFlowPages[] = {
    {1, forms::startup_error::kFormSetGuid, forms::startup_error::kPackageList},
    {2, forms::recovery::kFormSetGuid, forms::recovery::kPackageList},
    {9, forms::pending_update::kFormSetGuid, forms::pending_update::kPackageList},
};

struct BoardForms {
  MainboardDriver mainboard;
  FormDriver flow_page;
  Event before_flow_start;
};

void EFIAPI RegisterFlowPage(EFI_EVENT /*event*/, void* /*context*/) {
  FormDriver& driver = Resident<BoardForms>().flow_page;
  const uint32_t flow = platform::ReadVariableAs<uint32_t>(kBootFlow).value_or(0);
  for (const FlowPage& page : kFlowPages) {
    if (page.flow == flow && driver.hii_handle() == nullptr) {
      driver.Register(page.form_set, page.package_list, {});
    }
  }
}

}  // namespace

EFI_STATUS StartForms() {
  namespace mainboard = forms::mainboard;
  BoardForms& board = Resident<BoardForms>();
  TRY(CreateFormVariables(mainboard::kVariables));
  TRY(board.mainboard.Register(mainboard::kFormSetGuid, mainboard::kPackageList,
                               mainboard::kVariables));
  board.before_flow_start = TRY(Event::OnProtocol(kNoticesStage, RegisterFlowPage));
  return PublishDefaultsImages(mainboard::kVariables);
}

}  // namespace board
