// The reference board's forms, as the real engine sees them.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/byte_writer.h"
#include "board/forms/working_copy.h"
#include "boot/access/setup_access.h"
#include "boot/save/load_defaults.h"
#include "boot/save/save.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/strings.h"
#include "engine/model/control_state.h"
#include "engine/model/form_set_database.h"
#include "engine/model/loader.h"
#include "engine/model/options.h"
#include "engine/model/special_conditions.h"
#include "engine/variables/defaults.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "generated/forms/mainboard_package.h"
#include "generated/forms/recovery.h"
#include "platform/firmware/signals.h"
#include "protocols/board_readings.h"
#include "protocols/boot_stages.h"
#include "protocols/oc_settings_variable.h"
#include "tests/host_machine/machine.h"

namespace {

namespace mainboard = forms::mainboard;
using board::WorkingCopy;
using engine::ControlRecord;
using engine::ControlState;
using engine::ListRole;
using mainboard::FormId;
using mainboard::QuestionId;
using mainboard::Tweaker;

constexpr uint8_t kTunerAuto = 0;
constexpr uint8_t kTunerModuleProfile = 2;

class BoardForms : public testing::Test {
 protected:
  // What the front end does when setup starts.
  void OpenSetup() {
    ASSERT_EQ(machine.LoadDrivers(), EFI_SUCCESS);
    ASSERT_EQ(engine::LoadFormSetDatabase(), EFI_SUCCESS);
    engine::OpenFormSetsAtEntry(engine::OpenAtEntry::kBuiltIn);
    ASSERT_EQ(engine::InitDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(engine::LoadVariableCache(&engine::StandardDefaults()), EFI_SUCCESS);
    engine::RunCallbacksForAllQuestions(engine::CallbackMode::Retrieve);
    boot::InstallSetupAccessProtocol();
  }

  static Ref<engine::PageRecord> Page(FormId form) {
    return *engine::GetPageRecord(
        *engine::FindPageByFormSetGuid(mainboard::kFormSetGuid, Raw(form)));
  }

  static ControlRecord Question(QuestionId id) {
    return *engine::FindQuestion(Page(FormId::Main)->index, Raw(id)).value();
  }

  template <typename Value>
  static void Change(QuestionId id, Value value) {
    const ControlRecord control = Question(id);
    engine::SnapshotQuestionValue(&control);
    ASSERT_EQ(engine::SetQuestionValue(control.variable, control.offset, BytesOf(value)),
              EFI_SUCCESS);
    if (control.flags.callback) {
      ASSERT_EQ(engine::RunQuestionCallback(control, Raw(id), engine::CallbackMode::Change),
                EFI_SUCCESS);
    }
  }

  static std::vector<std::u16string> OptionTexts(QuestionId id) {
    const engine::OptionList list = engine::GetOptionList(Question(id));
    std::vector<std::u16string> texts;
    for (const engine::Option& option : list.options) {
      texts.push_back(engine::GetHiiString(list.handle, option.text).value());
    }
    return texts;
  }

  static void StoreBootOption(const char16_t* name, uint32_t attributes, const char16_t* text) {
    ByteWriter option;
    option.U32(attributes).U16(4).Ucs2String(text).U32(0x0004FF7F);
    platform::WriteVariable({name, kGlobalVariableGuid}, platform::kStoredRuntimeVariable,
                            option.bytes());
  }

  host::Machine machine;
};

TEST_F(BoardForms, OnlyTheTabsAreTopLevelAndEachMarkerHasItsRole) {
  OpenSetup();
  std::vector<uint16_t> tabs;
  std::multiset<ListRole> templates;
  std::set<uint16_t> exit_codes;
  for (const auto& page : engine::AllPages()) {
    if (!page->InUse() || page == Page(FormId::Root)) continue;
    const bool top_level = page->parent == Page(FormId::Root)->index ||
                           (page->parent == engine::kMainPage && !page->flags.not_top_level);
    if (top_level) {
      tabs.push_back(page->form_id);
    }
    for (const ControlRecord& control : page->controls) {
      const auto marker = engine::FindConditionVarstore(control);
      if (!marker) continue;
      if (marker->value == engine::kListTemplateValue) {
        templates.insert(marker->list->role);
      } else if (marker->list->role == ListRole::ExitAction) {
        exit_codes.insert(marker->value);
        EXPECT_EQ(engine::GetControlState(control), ControlState::Normal);
      } else if (control.IsSubmenu()) {
        EXPECT_FALSE(marker->list->acts_by_role) << "an ordinary link, on form " << page->form_id;
      }
    }
  }
  EXPECT_EQ(tabs, (std::vector<uint16_t>{10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018}));
  EXPECT_EQ(exit_codes, (std::set<uint16_t>{1, 2, 3, 4, 5, 6, 7, 9, 10, 0x27, 0x28}));
  using enum ListRole;
  EXPECT_EQ(templates,
            (std::multiset{BootOptions, BootOptions, Languages, LegacyGroups, LegacyGroups, Drives,
                           DriverPages, HealthDrivers, HealthControllers, DriverOptions}));
}

TEST_F(BoardForms, TheDefaultFavouritesExistAndAreTranslated) {
  OpenSetup();
  const std::multimap<uint16_t, uint16_t> prompts_by_form{
      {10009, 1991}, {10009, 2036}, {10009, 1855}, {10009, 1859}, {10009, 1858}, {10009, 1862},
      {10009, 1865}, {10009, 1954}, {10038, 196},  {10010, 503},  {10010, 2919}, {10015, 39},
      {10015, 2331}, {10082, 37},   {10082, 1790}, {10015, 1192}};
  for (const auto& [form, prompt] : prompts_by_form) {
    const auto page = Page(static_cast<FormId>(form));
    const auto has_it = [id = prompt](const ControlRecord& control) {
      return control.prompt == id;
    };
    EXPECT_EQ(std::count_if(page->controls.begin(), page->controls.end(), has_it), 1) << prompt;
    EXPECT_NE(engine::GetHiiString(page->handle, prompt, "ko-KR"),
              engine::GetHiiString(page->handle, prompt, "en-US"));
  }
}

TEST_F(BoardForms, LoadingDefaultsGivesTheFirstBootsValuesAndLeavesTheStatusAlone) {
  const platform::VariableName access{mainboard::SystemAccess::kName,
                                      mainboard::SystemAccess::kGuid};
  platform::WriteVariableAs(access, platform::kVolatileVariable, uint8_t{1});
  OpenSetup();
  EXPECT_EQ(engine::GetControlState(Question(QuestionId::TweakerMode)), ControlState::GreyedOut);
  std::vector<Bytes> first_boot;
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    first_boot.push_back(Copy(engine::WorkingCache()->Get(engine::VariableAt(index))));
  }
  // The forms' own defaults must agree with the images, which would otherwise hide them.
  platform::DeleteVariable({u"StdDefaults", Guid{"4599D26F-1A11-49B8-B91F-858745CFF824"}});
  engine::InitDefaultCaches();
  Change(QuestionId::ProcessorPowerLimit, uint16_t{120});

  boot::LoadSetupDefaults(engine::StandardDefaults());
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    const auto variable = engine::VariableAt(index);
    EXPECT_EQ(Copy(engine::WorkingCache()->Get(variable)), first_boot[index]) << index;
  }
}

TEST_F(BoardForms, TheDefaultsImagesAreReadByTheEngine) {
  // No question edits this store, so only an image can give its defaults.
  const FormVariable& presets = *std::find_if(
      mainboard::kVariables.begin(), mainboard::kVariables.end(), [](const FormVariable& variable) {
        return variable.name == std::u16string(u"CoolixConfig");
      });
  platform::WriteVariable({presets.name, presets.guid}, presets.attributes, Bytes(74));
  platform::WriteVariable({Tweaker::kName, Tweaker::kGuid}, platform::kStoredRuntimeVariable,
                          Bytes(3));
  OpenSetup();
  EXPECT_EQ(WorkingCopy<Tweaker>()->base_clock, 100) << "a variable of the wrong size is made anew";
  for (const auto* defaults : {&engine::StandardDefaults(), &engine::ManufacturingDefaults()}) {
    size_t found = 0;
    for (size_t index = 0; index < engine::VariableCount(); ++index) {
      found += SameBytes(defaults->Get(engine::VariableAt(index)), presets.standard_defaults);
    }
    EXPECT_EQ(found, 1u);
  }
}

TEST_F(BoardForms, TheTunerSetsTheMemoryAndASaveIsRoutedToTheVariables) {
  OpenSetup();
  Change(QuestionId::TweakerMode, kTunerModuleProfile);
  EXPECT_EQ(engine::GetControlState(Question(QuestionId::TweakerBaseClock)), ControlState::Normal);
  const platform::VariableName stored{Tweaker::kName, Tweaker::kGuid};
  EXPECT_EQ(+platform::ReadVariableAs<Tweaker>(stored)->memory_frequency, 0);
  ASSERT_TRUE(boot::SaveAllSetupVariables());
  EXPECT_EQ(+platform::ReadVariableAs<Tweaker>(stored)->memory_frequency, 3200);

  Change(QuestionId::TweakerMode, kTunerAuto);
  EXPECT_EQ(WorkingCopy<mainboard::Timing>()->cas, 0);
}

TEST_F(BoardForms, OnlyVisibleBootOptionsAreOfferedForDeletionAndOnlyOnce) {
  StoreBootOption(u"Boot0001", 0x1, u"Disk");
  StoreBootOption(u"Boot0002", 0x9, u"Hidden");
  StoreBootOption(u"Boot000F", 0x1, u"Stick");
  StoreBootOption(u"Boot0040", 0x1, u"Beyond the form's choices");
  const uint16_t order[] = {0xF, 0x40, 2, 1};
  platform::WriteVariableAs({u"BootOrder", kGlobalVariableGuid}, platform::kStoredRuntimeVariable,
                            order);
  OpenSetup();
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(OptionTexts(QuestionId::DelBootOptionNumber),
            (Texts{u"Select one to delete", u"Disk", u"Stick"}));
  Change(QuestionId::DelBootOptionNumber, uint16_t{1});
  EXPECT_EQ(OptionTexts(QuestionId::DelBootOptionNumber),
            (Texts{u"Select one to delete", u"Stick"}));
}

TEST_F(BoardForms, ASensorRowIsRenewedByItsCallback) {
  static uint32_t reading;
  const auto read = [](SensorCode) EFIAPI { return reading; };
  SENSOR_READING_PROTOCOL sensors{read, read, read};
  machine.handles().Install(&sensors);
  reading = 12096;
  OpenSetup();
  EXPECT_EQ(OptionTexts(QuestionId::SensorsRail12v).front(), u"12.096 V");
  reading = 11008;
  Change(QuestionId::SensorsRail12v, uint8_t{0});
  EXPECT_EQ(OptionTexts(QuestionId::SensorsRail12v).front(), u"11.008 V");
}

TEST_F(BoardForms, AProfileComesBackUnlessItIsDamaged) {
  OpenSetup();
  static OcProfileCallback transfer;
  Locate<SETUP_ACCESS_PROTOCOL>()->LaunchOcProfile = [](OcProfileCallback callback) EFIAPI {
    transfer = callback;
    return EFI_SUCCESS;
  };
  const auto action = QuestionId::OcProfile;
  engine::RunQuestionCallback(Question(action), Raw(action), engine::CallbackMode::Change);
  ASSERT_NE(transfer, nullptr);

  Change(QuestionId::OcSettingsPowerSaving, uint8_t{1});
  size_t size = 0;
  void* data = nullptr;
  ASSERT_EQ(transfer(OcProfileMode::Save, &size, &data), OcProfileResult::Done);
  PoolBuffer file(data, size);
  Change(QuestionId::OcSettingsPowerSaving, uint8_t{0});

  const auto load_with_flipped = [&](size_t offset) {
    const ScopedValue<uint8_t> flip(file.data()[offset], file.data()[offset] ^ 1);
    return transfer(OcProfileMode::Load, &size, &data);
  };
  EXPECT_EQ(load_with_flipped(size - 1), OcProfileResult::Damaged);
  EXPECT_EQ(load_with_flipped(4), OcProfileResult::OtherPlatform);
  EXPECT_EQ(load_with_flipped(9), OcProfileResult::OtherProcessorFamily);
  size_t cut = 10;
  EXPECT_EQ(transfer(OcProfileMode::Load, &cut, &data), OcProfileResult::Damaged);
  EXPECT_EQ(WorkingCopy<OcSettingsVariable>()->power_saving, 0);
  EXPECT_EQ(transfer(OcProfileMode::Load, &size, &data), OcProfileResult::Done);
  EXPECT_EQ(WorkingCopy<OcSettingsVariable>()->power_saving, 1);
}

TEST_F(BoardForms, TheRecoveryPageIsThereOnlyInTheRecoveryFlow) {
  OpenSetup();
  const auto is_there_in = [](uint32_t flow) {
    platform::WriteVariableAs({u"BootFlow", Guid{"EF152FB4-7B2F-427D-BDB4-7E0A05826E64"}},
                              platform::kVolatileVariable, flow);
    platform::SignalStageGuid(kNoticesStage);
    engine::LoadFormSetDatabase();
    return engine::FindFormSetByGuid(forms::recovery::kFormSetGuid).ok();
  };
  EXPECT_FALSE(is_there_in(0));
  EXPECT_TRUE(is_there_in(2));
}

}  // namespace
