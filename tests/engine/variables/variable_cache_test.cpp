#include "engine/blob/setup_data_blob.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/lifecycle.h"
#include "engine/variables/defaults.h"
#include "engine/variables/engine_variables.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using tests::Ascii;
using tests::Words;
using Q = tests::sample::QuestionId;
using VariableCacheTest = tests::ValuesTest;

platform::VariableName Timeout() {
  const VariableRecord& record = *GetVariableRecord(EngineVariable::Timeout);
  return {record.name.c_str(), record.guid};
}

TEST_F(VariableCacheTest, AnswersReachStorageOnlyWhenTheirVariableIsWritten) {
  ASSERT_EQ(Set(Q::Flag, 1), EFI_SUCCESS);
  ASSERT_EQ(Set(Q::Limit, 0xAABB), EFI_SUCCESS);
  EXPECT_TRUE(State().value_changed);
  EXPECT_EQ(Stored(tests::kDirectStore)[0], 0);
  EXPECT_TRUE(driver.routed.empty());

  for (const Q id : {Q::Flag, Q::Limit}) {
    const EngineVariable variable = Question(id).variable;
    ASSERT_EQ(WriteEngineVariable(variable, WorkingCache()->Get(variable)), EFI_SUCCESS);
  }
  EXPECT_EQ(Stored(tests::kDirectStore)[0], 1);
  ASSERT_EQ(driver.routed.size(), 1);
  EXPECT_EQ(driver.routed[0], u"&OFFSET=0&WIDTH=10&VALUE=0F0E0D0C0B0A090807060504AABB0100");
}

TEST_F(VariableCacheTest, ShortOrMissingVariablesCostOnlyTheirOwnAnswers) {
  EXPECT_EQ(GetQuestionNumber(EngineVariable::Timeout, 0, 2).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetQuestionNumber(VariableAt(VariableCount()), 0, 1, 1), EFI_INVALID_PARAMETER);

  // It appears after the cache was built: a write must not wipe out the bytes around it.
  Plant(Timeout(), Bytes{1, 2, 3});
  ASSERT_EQ(SetQuestionNumber(EngineVariable::Timeout, 5, 1, 9), EFI_SUCCESS);
  EXPECT_EQ(Cached(EngineVariable::Timeout), (Bytes{1, 2, 3, 0, 0, 9}));
  EXPECT_EQ(*GetQuestionNumber(EngineVariable::Timeout, 5, 4), 9);
  EXPECT_EQ(*GetQuestionNumber(EngineVariable::Timeout, 200, 4), 0);
}

TEST_F(VariableCacheTest, VariableKeepsTheAttributesThatItIsStoredWith) {
  Plant(tests::kDirectStore, Bytes{0}, platform::kStoredVariable);
  LoadVariableCache();
  ASSERT_EQ(WriteEngineVariable(Question(Q::Flag).variable, Bytes{1}), EFI_SUCCESS);
  EXPECT_EQ(firmware.variables().Find(tests::kDirectStore)->attributes, platform::kStoredVariable);
}

TEST_F(VariableCacheTest, FailedWriteKeepsTheUnsavedAnswer) {
  Set(Q::Limit, 77);
  driver.route_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(WriteEngineVariable(Question(Q::Limit).variable, Cached(Q::Limit)), EFI_DEVICE_ERROR);
  EXPECT_EQ(Get(Q::Limit), 77);
}

TEST_F(VariableCacheTest, BookkeepingIsNoChangeAndIsNeverStored) {
  firmware.variables().TakeWrites();
  for (const auto variable : {EngineVariable::FormList, EngineVariable::LegacyDeviceCount}) {
    ASSERT_EQ(SetQuestionNumber(variable, 0, 2, 3), EFI_SUCCESS);
    EXPECT_EQ(WriteEngineVariable(variable, Cached(variable)), EFI_SUCCESS);
  }
  EXPECT_FALSE(State().value_changed);
  EXPECT_TRUE(firmware.variables().TakeWrites().empty());
  EXPECT_EQ(ReadEngineVariable(EngineVariable::LegacyDeviceCount), Words({3}));
  EXPECT_EQ(FindVariableByKey(kResetRequestKey), EngineVariable::ResetRequest);
}

TEST_F(VariableCacheTest, MasterCopyServesTheGraphicalSetupUntilSomethingIsStored) {
  State().post_state = PostState::GraphicalSetup;
  Plant(Timeout(), Words({5}));
  EXPECT_TRUE(BuildVariableCache().Get(EngineVariable::Timeout).empty());

  WriteEngineVariable(EngineVariable::Timeout, Words({6}));
  FreeWorkingCache();
  LoadVariableCache();
  EXPECT_EQ(Cached(EngineVariable::Timeout), Words({6}));
}

TEST_F(VariableCacheTest, LanguageIsStoredAtOnceAndCanBeTakenBack) {
  ASSERT_EQ(Set(Q::Language, 1), EFI_SUCCESS);
  EXPECT_EQ(Stored(tests::kPlatformLang), Ascii("fr-FR"));
  EXPECT_EQ(Get(Q::Language), 1);
  SetCurrentLanguage("fr-FR");
  EXPECT_EQ(GetHiiString(driver.handle(), Question(Q::Mode).prompt), u"Mode");

  EXPECT_EQ(Set(Q::Language, 3), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(tests::kPlatformLang), Ascii("fr-FR"));

  WriteEngineVariable(EngineVariable::PlatformLang, StoredLanguageAtEntry());
  EXPECT_EQ(Get(Q::Language), 0);
}

TEST_F(VariableCacheTest, DisabledEntriesBecomeMarkers) {
  constexpr uint16_t kM = tests::FakeOptionLists::kMarker;
  const platform::VariableName legacy{u"LegacyDevOrder",
                                      Guid{"A56074DB-65FE-45F7-BD21-2D2BDD8E9652"}};
  lists->boot = {{1, true, false}, {2, false, false}, {3, false, true}};
  lists->driver = {{2, true, false}, {3, false, false}};
  Plant(tests::kBootOrder, Words({1, 2, 3, 9}));
  Plant({u"DriverOrder", kGlobalVariableGuid}, Words({2, 3}));
  // The second group claims more than the variable has left.
  Plant(legacy, Words({2, 0, 6, 1, 0xFF02, 3, 0, 12, 0xFF04}));
  LoadVariableCache();

  EXPECT_EQ(Cached(EngineVariable::BootOrder), Words({1, kM, 3, 9}));
  EXPECT_EQ(Cached(EngineVariable::DriverOrder), Words({2, kM}));
  EXPECT_EQ(Cached(EngineVariable::LegacyDevOrder), Words({2, 0, 6, 1, kM, 3, 0, 12, 0xFF04}));
}

TEST_F(VariableCacheTest, ReleaseClosesTheFormsAndSetupCanBeEnteredAgain) {
  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  Set(Q::Limit, 77);
  EXPECT_EQ(ReleaseSetupResources(EFI_ABORTED), EFI_ABORTED);
  ASSERT_FALSE(driver.actions.empty());
  EXPECT_EQ(driver.actions.back(), EFI_BROWSER_ACTION_FORM_CLOSE);
  EXPECT_EQ(WorkingCache(), nullptr);
  EXPECT_EQ(VariableCount(), Blob().variables.size());

  EnterSetup();
  EXPECT_EQ(Get(Q::Limit), 0x0302);
}

}  // namespace
}  // namespace engine
