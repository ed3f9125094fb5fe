// Runs a copy of the engine, without a front end, against the form sets of the platform's drivers:
// logs their stores, changes an answer through its callback and saves it.

#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "engine/lifecycle.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "platform/runtime/image_entry.h"
#include "platform/text/strings.h"
#include "tests/support/borrowed_setup.h"
#include "tests/support/post_task.h"

namespace {

using engine::ControlRecord;

void LogStores() {
  for (size_t i = engine::kFixedVariableCount; i < engine::VariableCount(); ++i) {
    const engine::VariableRecord& record = *GetVariableRecord(engine::VariableAt(i));
    if (record.size == 0 || record.handle == nullptr) continue;
    tests::Say(u"store %s size %d read %d", record.name, record.size,
               ReadEngineVariable(engine::VariableAt(i)).value_or(Bytes()).size());
  }
}

Result<ControlRecord> FindQuestion(std::u16string_view store, std::u16string_view prompt) {
  for (const auto& page : engine::AllPages()) {
    for (const ControlRecord& control : page->controls) {
      if (GetVariableRecord(control.variable)->name == store &&
          engine::GetHiiString(control.handle, control.prompt) == prompt) {
        return control;
      }
    }
  }
  return Error(EFI_NOT_FOUND);
}

EFI_STATUS RenameInitiator() {
  const ControlRecord control =
      TRY(FindQuestion(u"ISCSI_CONFIG_IFR_NVDATA", u"iSCSI Initiator Name"));
  Bytes answer(GetStorageWidth(control));
  TRY(GetQuestionValue(control.variable, control.offset, answer));
  tests::Say(u"initiator [%s]", platform::Ucs2Field(answer));

  const size_t width = answer.size();
  answer = Copy(ElementBytes(std::u16string_view(u"iqn.2026-01.test:kesto")));
  answer.resize(width);
  SnapshotQuestionValue(&control);
  TRY(SetQuestionValue(control.variable, control.offset, answer));
  TRY(RunQuestionCallback(control, control.question_id, engine::CallbackMode::Change));
  return WriteEngineVariable(control.variable, engine::WorkingCache()->Get(control.variable));
}

// The IPv4 driver's form always opens blank, so its state is asked of the driver itself.
Result<uint32_t> GetAddressPolicy() {
  struct Ip4Config2 {
    void* SetData;
    EFI_STATUS(EFIAPI* GetData)(Ip4Config2* self, uint32_t type, size_t* size, void* data);
  };
  constexpr uint32_t kPolicyData = 1;
  auto* config = Locate<Ip4Config2>(Guid{"5B446ED1-E30B-4FAA-871A-3654ECA36080"});
  uint32_t policy = 0;
  size_t size = sizeof(policy);
  TRY(config->GetData(config, kPolicyData, &size, &policy));
  return policy;
}

// The driver learns of these answers only through the configuration routing.
EFI_STATUS EnableDhcp() {
  tests::Say(u"DHCP %d", TRY(GetAddressPolicy()));
  engine::EngineVariable store{};
  for (const std::u16string_view prompt : {u"Configured", u"Enable DHCP"}) {
    const ControlRecord control = TRY(FindQuestion(u"IP4_CONFIG2_IFR_NVDATA", prompt));
    store = control.variable;
    TRY(SetQuestionNumber(store, control.offset, 1, 1));
  }
  return WriteEngineVariable(store, engine::WorkingCache()->Get(store));
}

void Run() {
  tests::Say(u"entered %r", tests::EnterBorrowedSetup());
  LogStores();
  tests::Say(u"renamed %r", RenameInitiator());
  tests::Say(u"routed %r", EnableDhcp());
  tests::Say(u"left %r", engine::ReleaseSetupResources(EFI_SUCCESS));
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<Run>(); }
