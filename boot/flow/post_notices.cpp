#include "boot/flow/post_notices.h"

#include "boot/flow/flow_table.h"
#include "boot/post/post_screen.h"
#include "engine/state.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"
#include "protocols/post_notice.h"
#include "protocols/setup_variable.h"

namespace boot {
namespace {

constexpr uint8_t kAlwaysAskKey = 11;

struct CmosFailFlag {
  static constexpr Guid kGuid{"C89DC9C7-5105-472C-A743-B1621E142B41"};
  static constexpr char16_t kName[] = u"CMOSfailflag";

  uint8_t failed;
  uint8_t unacknowledged;
};

// Returns whether the fast-boot settings want the user asked even without a notice.
bool StartNotices(POST_NOTICE_PROTOCOL& notices) {
  if (ReadBootFlowCode() != BootFlowCode::HandBack) {
    notices.Start();
    return false;
  }
  const auto setup = platform::ReadRecordVariable<SetupVariable>();
  if (setup && setup->post_notice_on_fast_boot != 0) notices.Start();
  notices.first_request = 0;
  return setup && setup->fast_boot == 1 && setup->fast_boot_notice_key == kAlwaysAskKey;
}

void AskUser(POST_NOTICE_PROTOCOL& notices) {
  WipeLogo();
  uint8_t answer = 0;
  if (notices.Query(&answer) == POST_NOTICE_PROTOCOL::kEnterSetup || answer == 1) {
    engine::State().setup_requested = true;
    FlowState().action_code = BootFlowCode::Normal;
    WriteBootFlowCode(BootFlowCode::Normal);
  }
}

void AcknowledgeCmosFailure() {
  auto flag = platform::ReadRecordVariable<CmosFailFlag>();
  if (!flag || flag->unacknowledged != 1) return;
  flag->unacknowledged = 0;
  platform::WriteVariableAs(platform::kVariableOf<CmosFailFlag>, platform::kStoredRuntimeVariable,
                            *flag);
}

}  // namespace

void RunPostNotices() {
  platform::SignalStageGuid(kNoticesStage);
  auto* notices = Locate<POST_NOTICE_PROTOCOL>();
  if (notices == nullptr) return;
  const bool always_ask = StartNotices(*notices);

  const auto* check = Locate<POST_NOTICE_CHECK_PROTOCOL>();
  if (check == nullptr || IsError(check->Check(notices))) return;
  if (always_ask || notices->first_request == 1 || notices->second_request == 1) {
    AskUser(*notices);
    AcknowledgeCmosFailure();
  }
}

}  // namespace boot
