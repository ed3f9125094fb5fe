/*
 * Checks how question values travel between the engine's cache, the sample driver's stores and
 * firmware variables. The fixture has entered setup before each test body, so the cache starts out
 * filled from storage; Set changes the cache alone, and the write and route calls pass values on
 * as configuration strings that the driver notes in `driver.routed`. Tests steer the driver
 * through `forced_answer`, `route_status` and its hooks, or edit `driver.stores` behind the
 * engine's back, and then compare cache, store and call counts.
 */
#include "engine/storage/question_storage.h"

#include "base/services.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/strings.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_tables.h"
#include "engine/storage/date_time.h"
#include "engine/storage/varstore.h"
#include "engine/variables/engine_variables.h"
#include "tests/engine/values_fixture.h"
#include "uefi/simple_text_output.h"

namespace engine {
namespace {

using Form = tests::sample::FormId;
using Q = tests::sample::QuestionId;
using QuestionStorageTest = tests::ValuesTest;

TEST_F(QuestionStorageTest, NameValueEntriesAreNumbersOrTexts) {
  EXPECT_EQ(Get(Q::Speed), 500);
  EXPECT_EQ(Cached(Q::Label), tests::Wide(u"Hi", 16));
  EXPECT_TRUE(HasStoredString(Question(Q::Label)));
  EXPECT_FALSE(HasStoredString(Question(Q::Name)));

  // A number goes out as four hex digits, highest first, so 0xABC becomes 0ABC. A text goes out as
  // four digits for each character, 'O' as 004F and 'k' as 006B, and ends at its terminator: the
  // zeros that pad it to 16 bytes are not sent.
  WriteEngineVariable(Question(Q::Speed).variable, tests::Words({0xABC}));
  WriteEngineVariable(Question(Q::Label).variable, tests::Wide(u"Ok", 16));
  EXPECT_EQ(driver.routed, (std::vector<std::u16string>{u"&Speed=0ABC&", u"&Label=004F006B&"}));
}

TEST_F(QuestionStorageTest, MalformedAnswerLeavesTheCacheAlone) {
  const EngineVariable block = Question(Q::Limit).variable;
  const Bytes before = Cached(block);
  // The answers lack a value, hold digits that are not hexadecimal, and give a width too large for
  // 32 bits. Each must be refused as a whole, without a partly changed entry.
  for (const char16_t* answer : {u"&OFFSET=0&WIDTH=10", u"&OFFSET=0&WIDTH=10&VALUE=zz",
                                 u"&OFFSET=0&WIDTH=ffffffffff&VALUE=01"}) {
    driver.forced_answer = answer;
    RefreshCachedVariable(block);
    EXPECT_EQ(Cached(block), before);
  }
  // VALUE has its highest byte first, so the byte for offset 0xF is the 01 at its end. The other
  // three would lie behind the 16 bytes of the store and are dropped, while the byte that fits is
  // kept.
  driver.forced_answer = u"&OFFSET=f&WIDTH=4&VALUE=04030201";
  EXPECT_EQ(ReadEngineVariable(block)->back(), 1);
}

TEST_F(QuestionStorageTest, AStoreIsAskedOfItsDriverAndOfTheRoutingOnlyWhenThatFails) {
  const EngineVariable block = Question(Q::Limit).variable;
  const auto routed = [&] { return firmware.calls().Count(host::Call::ExtractConfig); };
  const size_t before = routed();
  // Changed in the driver only, so a read that returned the cached bytes would fail the
  // comparison.
  driver.stores[u"Block"][2] = 7;
  EXPECT_EQ(ReadEngineVariable(block).value_or(Bytes()), driver.stores[u"Block"]);
  EXPECT_EQ(routed(), before);

  // The driver's answer has no VALUE, so the read turns to the routing protocol once, which is the
  // one extra call counted below, and still ends without a value.
  driver.forced_answer = u"&OFFSET=0&WIDTH=10";
  EXPECT_FALSE(ReadEngineVariable(block));
  EXPECT_EQ(routed(), before + 1);
}

TEST_F(QuestionStorageTest, UndiStoreIsNeverWritten) {
  const EngineVariable block = Question(Q::Limit).variable;
  // The record is renamed in place, so the same index now stands for the UNDI store. The write
  // must report success although nothing is routed, or saving a page would fail on this store.
  GetVariableRecord(block)->guid = Guid{"A31ABB16-C627-475B-988E-7EE0776740F3"};
  GetVariableRecord(block)->name = u"UndiNVData";
  EXPECT_EQ(WriteEngineVariable(block, Bytes(16)), EFI_SUCCESS);
  EXPECT_EQ(firmware.calls().Count(host::Call::RouteConfig), 0);
}

// Setup's screen covers the console, on which a driver may say why it refuses a store and wait.
TEST_F(QuestionStorageTest, ADriverThatWritesWhileItsStoreIsReadOrWrittenHasTheConsole) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console = *System().ConOut;
  // Kept for comparison: the console's function pointer must be the same again after each call
  // into the driver.
  const auto output = console.OutputString;
  const EngineVariable block = Question(Q::Limit).variable;
  const Bytes value = Cached(block);
  driver.route_status = EFI_INVALID_PARAMETER;
  // `hook` is a reference, so assigning through the const case still sets the driver's own member.
  // The status set above applies to the write case and must reach the caller unchanged.
  const struct {
    std::function<void()>& hook;
    std::function<void()> move;
  } cases[] = {
      {driver.on_route,
       [&] { EXPECT_EQ(WriteEngineVariable(block, value), EFI_INVALID_PARAMETER); }},
      {driver.on_extract, [&] { EXPECT_EQ(ReadEngineVariable(block), value); }},
  };
  for (const auto& c : cases) {
    const int before = front_end->consoles_shown;
    // The counters are checked from inside the driver's call. The first output has to show the
    // console at once, and it may be hidden only after the driver returns, since the driver could
    // still be waiting for a key.
    c.hook = [&] {
      console.OutputString(&console, u"Invalid Subnet Mask!");
      EXPECT_EQ(front_end->consoles_shown, before + 1);
      EXPECT_EQ(front_end->consoles_hidden, before) << "the driver waits for a key";
    };
    c.move();
    // An empty lambda, not an empty std::function, which would throw when the driver calls it.
    c.hook = [] {};
    EXPECT_EQ(front_end->consoles_hidden, before + 1);
    EXPECT_EQ(console.OutputString, output);
  }
  EXPECT_TRUE(firmware.console().Contains(u"Invalid Subnet Mask!"));
  ReadEngineVariable(block);
  EXPECT_EQ(front_end->consoles_shown, 2) << "a driver that writes nothing keeps setup's screen";
}

TEST_F(QuestionStorageTest, WriteBackStopsAtALinkThatLeadsNowhere) {
  // As on the board, the main page links to the form set, whose other answers are unsaved.
  const Ref<PageRecord> main_page = *GetPageRecord(kMainPage);
  main_page->controls.push_back(
      MakeMainPageEntry(driver.handle(), Page(Form::Top), Question(Q::Limit).prompt));
  ASSERT_TRUE(main_page->controls.back().opcode());
  Set(Q::LeafValue, 0xAA);
  Set(Q::Limit, 1234);
  ASSERT_EQ(WriteBackPageValues(Page(Form::Leaf)), EFI_SUCCESS);
  // The string carries the whole store, with only the leaf page's answer changed: counted from the
  // right, byte 6 is AA. Bytes 2 and 3 are still 02 and 03, where the unsaved 1234 would have put
  // D2 and 04.
  EXPECT_EQ(driver.routed, std::vector<std::u16string>{
                               u"&OFFSET=0&WIDTH=10&VALUE=0F0E0D0C0B0A090807AA050403020100"});
  EXPECT_EQ(Get(Q::Limit), 1234) << "the other page's answer is still unsaved";

  // Reloading works on the same limits as writing back: this page's answer returns to the stored
  // 0xAA, and the edit on the other page survives.
  Set(Q::LeafValue, 0xBB);
  ASSERT_EQ(ReloadPageValues(Page(Form::Leaf)), EFI_SUCCESS);
  EXPECT_EQ(Get(Q::LeafValue), 0xAA);
  EXPECT_EQ(Get(Q::Limit), 1234);
}

TEST_F(QuestionStorageTest, WriteBackFollowsSubmenusAndReportsTheFirstFailure) {
  Set(Q::Flag, 1);
  Set(Q::Aside, 0xCC);
  driver.route_status = EFI_DEVICE_ERROR;
  // The routed store fails, but the firmware variable, planted as zeros, must still receive the
  // flag. The error is remembered while the remaining stores are written.
  EXPECT_EQ(WriteBackPageValues(Page(Form::Middle)), EFI_DEVICE_ERROR);
  EXPECT_EQ(Stored(tests::kDirectStore)[0], 1);

  driver.route_status = EFI_SUCCESS;
  // Cleared so that the count below covers the second attempt only. That attempt must send the
  // answer the driver refused before, so a failed write may not count as saved.
  driver.routed.clear();
  EXPECT_EQ(WriteBackPageValues(Page(Form::Middle)), EFI_SUCCESS);
  EXPECT_EQ(driver.stores[u"Block"][7], 0xCC);
  EXPECT_EQ(driver.routed.size(), 4) << "one write for each store, although the pages form a loop";
}

TEST_F(QuestionStorageTest, APageWhoseVariableIsMissingStandsAtItsDefaults) {
  firmware.variables().Delete(tests::kDirectStore);
  // Entering again makes the caches notice that the variable is gone; the fixture had loaded them
  // while it still existed.
  EnterSetup();
  Set(Q::Flag, 0);
  ASSERT_EQ(ReloadPageValues(Page(Form::Middle)), EFI_SUCCESS);
  EXPECT_EQ(Get(Q::Flag), 1);

  Set(Q::Flag, 0);
  // Writing back creates the missing variable, and it holds the chosen 0, not the default 1.
  ASSERT_EQ(WriteBackPageValues(Page(Form::Middle)), EFI_SUCCESS);
  EXPECT_EQ(Stored(tests::kDirectStore), Bytes(sizeof(tests::sample::Direct)));
}

TEST_F(QuestionStorageTest, ARemovedDriversAnswersAreNeitherSavedNorHandedToTheNext) {
  const EngineVariable block = Question(Q::Limit).variable;
  Set(Q::Limit, 1234);
  driver.Withdraw();
  // The write fails as soon as the driver is gone, even before the notification is applied and the
  // cached entry is emptied.
  EXPECT_EQ(WriteEngineVariable(block, Cached(block)), EFI_NOT_FOUND);
  ApplyPackageNotifications();
  EXPECT_EQ(Cached(block), Bytes());

  // The new store content tells the two sources apart: a cache that had kept the old edit would
  // show 1234 and not the driver's own bytes.
  driver.stores[u"Block"][2] = 99;
  driver.Publish();
  ApplyPackageNotifications();
  EXPECT_EQ(Cached(Q::Limit), driver.stores[u"Block"]);
  EXPECT_EQ(Get(Q::Speed), 500);
  // The store gets its old index back, so records that hold the index remain valid.
  EXPECT_EQ(Question(Q::Limit).variable, block);
}

TEST_F(QuestionStorageTest, RefreshTakesAChangeOrElseAsksTheDriver) {
  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  // Opening the form sets may already have called the driver, and those actions must not count
  // here.
  driver.actions.clear();
  driver.stores[u"Block"][0] = 2;
  driver.stores[u"Block"][2] = 99;
  // Both bytes differ in storage, but only those of the question are taken over: Limit keeps
  // 0x0302 although byte 2 is now 99. As a change was found, the driver is not called.
  EXPECT_EQ(RefreshQuestionValue(Question(Q::Mode)), EFI_SUCCESS);
  EXPECT_EQ(Get(Q::Mode), 2);
  EXPECT_EQ(Get(Q::Limit), 0x0302);
  EXPECT_TRUE(driver.actions.empty());

  // Storage now equals the cache, so the driver is asked for a value with a RETRIEVE callback
  // instead.
  RefreshQuestionValue(Question(Q::Mode));
  EXPECT_EQ(driver.actions, std::vector{EFI_BROWSER_ACTION_RETRIEVE});

  firmware.variables().Delete(tests::kDirectStore);
  EXPECT_EQ(RefreshQuestionValue(Question(Q::Flag)), EFI_SUCCESS);
  EXPECT_EQ(RefreshQuestionValue(Question(Q::Today)), EFI_SUCCESS);
  EXPECT_EQ(RefreshQuestionValue(Question(Q::Go)), EFI_UNSUPPORTED);
}

TEST_F(QuestionStorageTest, ActionRoutesItsConfigurationString) {
  const ControlRecord apply = Question(Q::Apply);
  const std::u16string header = *GetConfigHeader(*GetVariableRecord(Question(Q::Mode).variable));
  // The header depends on the driver's installation, so the full string is put in place at run
  // time. It names one byte at offset 1, which is why only that byte of the store is checked.
  SetHiiString(apply.handle, apply.opcode().As<EFI_IFR_ACTION>().QuestionConfig, "en-US",
               header + u"&OFFSET=1&WIDTH=1&VALUE=55");
  EXPECT_EQ(RouteActionConfig(apply), EFI_SUCCESS);
  // This action succeeds without sending anything, so the count of routed strings stays at one.
  EXPECT_EQ(RouteActionConfig(Question(Q::Go)), EFI_SUCCESS);
  EXPECT_EQ(driver.routed.size(), 1);
  EXPECT_EQ(driver.stores[u"Block"][1], 0x55);
}

TEST_F(QuestionStorageTest, DatesAndTimesGoToTheirOwnStorage) {
  EFI_TIME time = *GetDateTimeValue(Question(Q::Today));
  time.Month = 5;
  ASSERT_EQ(SetDateTimeValue(Question(Q::Day), time), EFI_SUCCESS);
  time.Hour = 6;
  ASSERT_EQ(SetDateTimeValue(Question(Q::Alarm), time), EFI_SUCCESS);
  EXPECT_EQ(GetDateTimeValue(Question(Q::Alarm))->Hour, 6);
  // The two writes above went to other questions' storage, so this one still has its own month.
  EXPECT_EQ(GetDateTimeValue(Question(Q::Today))->Month, 3);
  ASSERT_EQ(SetDateTimeValue(Question(Q::Today), time), EFI_SUCCESS);
  EXPECT_EQ(GetDateTimeValue(Question(Q::Today))->Month, 5);

  // Fields are judged one by one: month 13 is refused and the stored 5 stays, while day 20 is
  // taken. The number packs the year into the low 16 bits, then month and day, giving 0x140507E8.
  time.Month = 13;
  time.Day = 20;
  ASSERT_EQ(SetDateTimeValue(Question(Q::Day), time), EFI_SUCCESS);
  EXPECT_EQ(Get(Q::Day), 2024 | 5 << 16 | 20 << 24);
}

}  // namespace
}  // namespace engine
