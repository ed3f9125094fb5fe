#include "boot/save/save.h"

#include <map>

#include "boot/options/deletion.h"
#include "boot/save/discard.h"
#include "boot/save/load_defaults.h"
#include "engine/hii/strings.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/storage/question_storage.h"
#include "engine/variables/question_value.h"
#include "generated/string_ids.h"
#include "platform/firmware/order_variables.h"
#include "protocols/boot_stages.h"
#include "protocols/secure_boot_variables.h"
#include "protocols/setup_access.h"
#include "tests/boot/options_fixture.h"
#include "tests/support/card_driver.h"
#include "tests/support/setup_fixture.h"

namespace tests {
namespace {

using engine::EngineVariable;

class Save : public OptionsTest {
 protected:
  Save() {
    for (const uint16_t number : {1, 2, 3, 4}) PlantOption(number);
    PlantOption(5, kHiddenOption);
    for (const char16_t* name : {u"Driver0001", u"Driver0002"}) {
      PlantGlobal(name, EncodeLoadOption(kActiveOption, name, host::PciPath(1).bytes()));
    }
    EnterSetup();
  }

  SetupVariable StoredSetup() {
    return firmware.variables().GetAs<SetupVariable>(kStoredSetup).value();
  }
};

TEST_F(Save, DisabledOptionsLoseTheirActiveBitAndHiddenOnesKeepIt) {
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(TimesSignalled(kBootOrderChangedStage), 0);
  EXPECT_EQ(TimesSignalled(kAfterSaveStage), 1);

  Edit(EngineVariable::BootOrder, {2, kOrderMarker, 1, kOrderMarker, 5});
  Edit(EngineVariable::DriverOrder, {2, kOrderMarker});
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(StoredOrder(), (OptionOrder{2, 3, 1, 4, 5}));
  EXPECT_EQ(StoredOrder(boot::kDriverOrderVariable), (OptionOrder{2, 1}));
  EXPECT_EQ(StoredAttributes(u"Boot0002"), kActiveOption);
  EXPECT_EQ(StoredAttributes(u"Boot0003"), kInactiveOption);
  EXPECT_EQ(StoredAttributes(u"Boot0005"), kHiddenOption);
  EXPECT_EQ(StoredAttributes(u"Driver0001"), kInactiveOption);
  EXPECT_EQ(TimesSignalled(kBootOrderChangedStage), 1);
  EXPECT_EQ(firmware.variables().GetAs<uint32_t>(
                {u"SetUpdateCountVar", Guid{"81C76078-BFDE-4368-9790-570914C01A65"}}),
            2);
  EXPECT_TRUE(post_manager.boxes.empty());

  Reboot();
  EnterSetup();
  EXPECT_EQ(StoredOrder(), (OptionOrder{2, 1, 3, 4, 5}));
}

std::optional<EngineVariable> TweakerStore() {
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    if (engine::GetVariableRecord(engine::VariableAt(index))->name == u"TweakerSetup") {
      return engine::VariableAt(index);
    }
  }
  return std::nullopt;
}

// A driver may act on every store handed to it: the network's HTTP boot driver adds a boot option
// each time.
TEST_F(Save, OnlyAChangedStoreGoesBackToItsDriver) {
  const std::optional<EngineVariable> tweaker = TweakerStore();
  ASSERT_TRUE(tweaker);
  const engine::VariableRecord& record = *engine::GetVariableRecord(*tweaker);
  ASSERT_FALSE(engine::IsDirectVariable(*tweaker, record));
  const size_t routed = firmware.calls().Count(host::Call::RouteConfig);
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(firmware.calls().Count(host::Call::RouteConfig), routed);

  Bytes& working = (*engine::WorkingCache())[*tweaker];
  ASSERT_GE(working.size(), 2U);
  working[1] ^= 1;
  const Bytes changed = working;
  // As a driver would that keeps an answer from its callback but stores it only when handed over.
  const VariableName stored{record.name.c_str(), record.guid};
  firmware.variables().Set(stored, platform::kStoredVariable, changed);
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(firmware.calls().Count(host::Call::RouteConfig), routed + 1);
  EXPECT_EQ(firmware.variables().Get(stored), changed);

  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(firmware.calls().Count(host::Call::RouteConfig), routed + 1) << "saved already";
}

// A page applied on its own leaves its driver holding what the cache no longer shows once the user
// sets the answer back; the save must still hand that answer over.
TEST_F(Save, AnAnswerSetBackAfterItsPageWasAppliedReachesTheDriver) {
  const std::optional<EngineVariable> tweaker = TweakerStore();
  ASSERT_TRUE(tweaker);
  std::optional<std::pair<engine::PageIndex, size_t>> place;
  for (const auto& page : engine::AllPages()) {
    for (const engine::ControlRecord& control : page->controls) {
      if (!place && page->InUse() && control.variable == *tweaker &&
          engine::GetStorageWidth(control) != 0) {
        place = {page->index, control.offset};
      }
    }
  }
  ASSERT_TRUE(place);
  const auto [page, offset] = *place;
  Bytes& working = (*engine::WorkingCache())[*tweaker];
  const Bytes as_read = working;
  ASSERT_LT(offset, working.size());

  working[offset] ^= 1;
  ASSERT_FALSE(IsError(engine::WriteBackPageValues(page)));
  const engine::VariableRecord& record = *engine::GetVariableRecord(*tweaker);
  const VariableName stored{record.name.c_str(), record.guid};
  ASSERT_NE(firmware.variables().Get(stored), as_read);
  working[offset] ^= 1;
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(firmware.variables().Get(stored), as_read);
}

TEST_F(Save, OnlyRealOptionsReachTheStoredOrderAndEachOnce) {
  Edit(EngineVariable::BootOrder, {0x77, 4, 4, kOrderMarker, 3, 2, kOrderMarker, kOrderMarker});
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(StoredOrder(), (OptionOrder{4, 1, 3, 2, 5}));

  Edit(EngineVariable::BootOrder, {});
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(StoredAttributes(u"Boot0004"), kActiveOption);
}

TEST_F(Save, ADeletedOptionStaysGoneOnceSavedAndComesBackWithADiscard) {
  Edit(EngineVariable::BootOrder, {1, 2, 4, kOrderMarker, 5});
  EXPECT_EQ(boot::DeleteBootOption(0x77), EFI_SUCCESS);
  EXPECT_TRUE(post_manager.boxes.empty());
  boot::DeleteBootOption(3);
  boot::DeleteBootOption(1);
  EXPECT_EQ(Edited(), (OptionOrder{2, 4, 5}));
  EXPECT_EQ(Edited(EngineVariable::BootOptionCount), OptionOrder{3});
  EXPECT_EQ(Edited(EngineVariable::BootEntryCount), OptionOrder{3});
  EXPECT_EQ(post_manager.boxes.at(1), u"SUCCESS: Boot Option Deleted Successfully");

  boot::ReloadSetupValues();
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(StoredOrder(), (OptionOrder{1, 2, 3, 4, 5}));
  EXPECT_EQ(boot::BootOptionList()[2].number, 3);

  boot::DeleteBootOption(2);
  boot::DeleteDriverOption(1);
  boot::DeleteDriverOption(2);
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  Reboot();
  EnterSetup();
  EXPECT_EQ(StoredOrder(), (OptionOrder{1, 3, 4, 5}));
  EXPECT_TRUE(boot::DriverOptionList().empty());
}

TEST_F(Save, EveryRefusedChangeIsReportedAndTheOrderNeverNamesAMissingOption) {
  const std::vector<host::Variables::Variable> before = firmware.variables().all();
  size_t reported = 0;
  for (size_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    for (const auto& [name, vendor, attributes, data] : before) {
      firmware.variables().Set({name.c_str(), vendor}, attributes, data);
    }
    EnterSetup();
    boot::DeleteBootOption(2);
    Edit(EngineVariable::BootOrder, {4, 1, kOrderMarker, 5});
    EditedSetup().tuning_cooler = 0x5A;
    post_manager.boxes.clear();

    firmware.calls().Fail(host::Call::SetVariable, EFI_DEVICE_ERROR, nth);
    const bool saved = boot::SaveAllSetupVariables();
    if (firmware.calls().WillFail(host::Call::SetVariable)) break;

    for (const uint16_t number : StoredOrder()) {
      EXPECT_TRUE(StoredAttributes(boot::BootVariableName(number)));
    }
    const bool setup_stored = StoredSetup().tuning_cooler == 0x5A;
    const bool order_stored = StoredOrder() == OptionOrder{4, 1, 3, 5};
    EXPECT_TRUE(setup_stored || order_stored);
    if (saved) {
      EXPECT_TRUE(setup_stored && order_stored && !StoredAttributes(u"Boot0002") &&
                  StoredAttributes(u"Boot0003") == kInactiveOption);
    }
    ASSERT_EQ(post_manager.boxes.size(), saved ? 0 : 1);
    if (!saved) {
      EXPECT_TRUE(post_manager.boxes[0].ends_with(u"EFI_DEVICE_ERROR"));
      ++reported;
    }
  }
  EXPECT_GE(reported, 4);
}

engine::ControlRecord QuestionWithPrompt(std::u16string_view prompt) {
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    for (const engine::ControlRecord& control : page->controls) {
      if (engine::GetHiiString(control.handle, control.prompt) == prompt) return control;
    }
  }
  ADD_FAILURE() << "no question " << Utf8(prompt);
  return engine::ControlRecord{};
}

TEST_F(Save, AChangeThatItsDriverRefusesIsNamedAndEverythingElseIsStored) {
  CardDriver card;
  EnterSetup();
  const auto question = QuestionWithPrompt;
  const engine::ControlRecord mtu = question(u"MTU");
  ASSERT_EQ(engine::GetQuestionNumber(mtu.variable, mtu.offset, 2).value_or(0), 1500);

  for (const EFI_STATUS refusal : {EFI_UNSUPPORTED, EFI_NOT_FOUND}) {
    SCOPED_TRACE(refusal);
    card.route_status = refusal;
    post_manager.boxes.clear();
    EXPECT_TRUE(boot::SaveAllSetupVariables()) << "nothing of the card was changed";
    EXPECT_TRUE(post_manager.boxes.empty());

    engine::SetQuestionNumber(mtu.variable, mtu.offset, 2, 9000);
    EditedSetup().tuning_cooler = 0x5A;
    EXPECT_FALSE(boot::SaveAllSetupVariables());
    EXPECT_EQ(StoredSetup().tuning_cooler, 0x5A);
    EXPECT_EQ(card.settings[u"Mtu"], u"05DC");
    ASSERT_EQ(post_manager.boxes.size(), 1);
    EXPECT_TRUE(post_manager.boxes[0].starts_with(u"Save Failed: "));
    EXPECT_TRUE(post_manager.boxes[0].ends_with(u":\r\nMTU")) << Utf8(post_manager.boxes[0]);
    engine::SetQuestionNumber(mtu.variable, mtu.offset, 2, 1500);
    EditedSetup().tuning_cooler = 0;
  }

  // A setting that was never made cannot be read back; it is compared with its default.
  card.settings.erase(u"Vlan");
  const engine::ControlRecord vlan = question(u"VLAN");
  engine::SetQuestionNumber(vlan.variable, vlan.offset, 2, 7);
  engine::SetQuestionNumber(mtu.variable, mtu.offset, 2, 9000);
  post_manager.boxes.clear();
  EXPECT_FALSE(boot::SaveAllSetupVariables());
  ASSERT_EQ(post_manager.boxes.size(), 1);
  EXPECT_TRUE(post_manager.boxes[0].ends_with(u":\r\nMTU\r\nVLAN")) << Utf8(post_manager.boxes[0]);

  card.route_status = EFI_SUCCESS;
  post_manager.boxes.clear();
  EXPECT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(card.settings[u"Mtu"], u"2328");
  EXPECT_TRUE(post_manager.boxes.empty());
}

// The changes stored beside the refused one are saved, and the reset that they call for stays.
TEST_F(Save, ARefusedChangeLeavesTheResetOfTheStoredOnesToADiscard) {
  CardDriver card;
  card.route_status = EFI_UNSUPPORTED;
  EnterSetup();
  const engine::ControlRecord mtu = QuestionWithPrompt(u"MTU");
  engine::SetQuestionNumber(mtu.variable, mtu.offset, 2, 9000);
  EditedSetup().tuning_cooler = 0x5A;
  engine::State().reset_required = true;
  EXPECT_FALSE(boot::SaveAllSetupVariables());

  boot::ReloadSetupValues();
  EXPECT_EQ(EditedSetup().tuning_cooler, 0x5A);
  EXPECT_EQ(engine::GetQuestionNumber(mtu.variable, mtu.offset, 2).value_or(0), 1500);
  EXPECT_TRUE(engine::State().reset_required);
}

TEST_F(Save, ANoSubmitConditionStopsEverything) {
  EditedSetup().csm_choice = CsmMode::Enabled;
  const auto* access = Locate<SETUP_ACCESS_PROTOCOL>();
  void* secure_boot = nullptr;
  size_t size = 0;
  ASSERT_EQ(access->FindVariableByNameGuid(kSecureBootSetupName, &kSecureBootSetupGuid,
                                           &secure_boot, &size),
            EFI_SUCCESS);
  *static_cast<uint8_t*>(secure_boot) = 1;
  firmware.variables().TakeWrites();
  EXPECT_FALSE(boot::SaveAllSetupVariables());
  EXPECT_TRUE(firmware.variables().TakeWrites().empty());
  EXPECT_EQ(TimesSignalled(kBeforeSaveStage), 0);
}

TEST_F(Save, DefaultsReplaceAnswersAndCallForAResetThatOnlyASaveMakesFinal) {
  Plant(kDefaultBootOrderVariable, ElementBytes(OptionOrder{4, 3, 2, 1, 5}));
  EnterSetup();
  const uint8_t standard = EditedSetup().start_on_dashboard;
  EditedSetup().start_on_dashboard ^= 1;
  EditedSetup().reserved467 = 9;
  ASSERT_EQ(engine::SetQuestionNumber(EngineVariable::PlatformLang, 0, 2, 1), EFI_SUCCESS);
  const Bytes german = firmware.variables().Get({u"PlatformLang", kGlobalVariableGuid});

  boot::LoadSetupDefaults(engine::StandardDefaults());
  EXPECT_EQ(EditedSetup().start_on_dashboard, standard);
  EXPECT_EQ(EditedSetup().reserved467, 9);
  EXPECT_EQ(Edited(), (OptionOrder{4, 3, 2, 1, 5}));
  EXPECT_EQ(engine::GetCachedVariableCopy(EngineVariable::PlatformLang), german);
  EXPECT_TRUE(engine::State().reset_required);

  boot::ReloadSetupValues();
  EXPECT_EQ(Edited(), (OptionOrder{1, 2, 3, 4, 5}));
  EXPECT_EQ(firmware.variables().Get({u"PlatformLang", kGlobalVariableGuid}).at(0), 'e');
  EXPECT_FALSE(engine::State().reset_required);

  boot::LoadSetupDefaults(engine::StandardDefaults());
  firmware.keyboard().QueueAfter(100, host::kEnter);
  ASSERT_TRUE(boot::SaveAndReset());
  const engine::VariableRecord& request = *engine::GetVariableRecord(EngineVariable::ResetRequest);
  EXPECT_EQ(StoredOrder({request.name.c_str(), request.guid}), OptionOrder{1});
  firmware.keyboard().QueueAfter(100, host::kEnter);
  EXPECT_TRUE(boot::ConfirmReloadSetupValues());
  EXPECT_TRUE(engine::State().reset_required);
  EXPECT_FALSE(engine::State().values_saved);
}

TEST_F(Save, EscapeAtAQuestionChangesNothing) {
  EditedSetup().reserved467 = 9;
  firmware.keyboard().QueueAfter(100, SCAN_ESC);
  EXPECT_EQ(boot::ReloadSetupValues(boot::Ask::Yes), kChoiceNo);
  firmware.keyboard().QueueAfter(100, SCAN_ESC);
  EXPECT_FALSE(boot::SaveAndReset());
  EXPECT_EQ(EditedSetup().reserved467, 9);
  EXPECT_EQ(StoredSetup().reserved467, 0);
}

TEST_F(Save, BoardCodeReachesTheWorkingCopyThroughTheAccessProtocol) {
  const auto* access = ProtocolOn<SETUP_ACCESS_PROTOCOL>(engine::State().image_handle);
  ASSERT_NE(access, nullptr);
  void* buffer = nullptr;
  size_t size = 0;
  EXPECT_EQ(access->FindVariableByNameGuid(u"Set", &SetupVariable::kGuid, &buffer, &size),
            EFI_NOT_FOUND);
  access->FindVariableByNameGuid(u"Setup", &SetupVariable::kGuid, &buffer, &size);
  ASSERT_EQ(size, sizeof(SetupVariable));
  static_cast<SetupVariable*>(buffer)->reserved467 = 9;

  SetupVariableView view{};
  ASSERT_EQ(access->GetVariableCache(&view), EFI_SUCCESS);
  EXPECT_EQ(view.cache[0].buffer, buffer);
  EXPECT_EQ(std::u16string(view.records[7].name), u"BootOrder");

  ASSERT_TRUE(boot::SaveAllSetupVariables());
  const PoolPtr<SetupVariable> stored(
      static_cast<SetupVariable*>(access->ReadEngineVariable(0, &size)));
  EXPECT_EQ(stored->reserved467, 9);
  const uint16_t seconds = 7;
  EXPECT_EQ(access->WriteEngineVariable(0x10002, &seconds, 2), EFI_INVALID_PARAMETER);
  EXPECT_EQ(access->WriteEngineVariable(2, &seconds, 2), EFI_SUCCESS);
  EXPECT_EQ(Edited(EngineVariable::Timeout), OptionOrder{7});

  const PromptDescriptor prompt(StringId::LoadPreviousValues, StringId::ExitWithoutSavingQuestion);
  EXPECT_EQ(access->ShowEngineMessageBox(&prompt, BoxType::YesNo), kChoiceYes);
  EXPECT_EQ(post_manager.boxes.at(0), u"Load Previous Values: Quit without saving?");
}

}  // namespace
}  // namespace tests
