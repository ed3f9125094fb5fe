#include "engine/browser/form_set_opening.h"

#include <algorithm>

#include "base/services.h"
#include "engine/browser/callbacks.h"
#include "engine/lifecycle.h"
#include "engine/state.h"
#include "engine/storage/question_storage.h"
#include "tests/engine/values_fixture.h"
#include "uefi/form_browser2.h"

namespace engine {
namespace {

using Actions = std::vector<EFI_BROWSER_ACTION>;
using Call = tests::SampleDriver::Call;
using Q = tests::sample::QuestionId;

// The sample driver's form set has no compiled pages: another driver's, as setup sees it.
class FormSetOpeningTest : public tests::ValuesTest {
 protected:
  FormSetOpeningTest() { OpenFormSetsAtEntry(OpenAtEntry::kBuiltIn); }

  size_t Count(EFI_BROWSER_ACTION action) const {
    return std::count(driver.actions.begin(), driver.actions.end(), action);
  }

  // On FORM_OPEN the driver runs `body` once, as its first question hears it.
  void OnOpening(std::function<void()> body) {
    driver.on_callback = [this, body = std::move(body)](const Call& call) {
      if (call.action == EFI_BROWSER_ACTION_FORM_OPEN && Count(call.action) == 1) body();
      return EFI_SUCCESS;
    };
  }

  EFI_STATUS ChangeInBrowser(std::u16string config) {
    const auto* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
    size_t size = 0;
    return browser->BrowserCallback(browser, &size, config.data(), false,
                                    &tests::sample::kFormSetGuid, u"Block");
  }
};

TEST_F(FormSetOpeningTest, ClosedFormSetHearsNothingUntilItOpens) {
  EXPECT_FALSE(IsFormSetOpen(driver.handle()));
  RunCallbacksForAllQuestions(CallbackMode::Retrieve);
  EXPECT_EQ(RefreshQuestionValue(Question(Q::Mode)), EFI_SUCCESS);
  ReleaseSetupResources(EFI_SUCCESS);
  EXPECT_TRUE(driver.actions.empty()) << "no FORM_CLOSE without FORM_OPEN";
}

TEST_F(FormSetOpeningTest, OpeningCallsOpenThenReadsTheStoreThenRetrieveOnce) {
  OnOpening([&] { driver.stores[u"Block"][0] = 1; });
  ASSERT_TRUE(OpenFormSet(driver.handle()));
  EXPECT_EQ(Get(Q::Mode), 1) << "what the driver set as its forms opened";
  const size_t opened = Count(EFI_BROWSER_ACTION_FORM_OPEN);
  ASSERT_GT(opened, 0);
  const auto first_retrieve =
      std::find(driver.actions.begin(), driver.actions.end(), EFI_BROWSER_ACTION_RETRIEVE);
  ASSERT_NE(first_retrieve, driver.actions.end());
  EXPECT_EQ(first_retrieve - driver.actions.begin(), opened);
  EXPECT_TRUE(std::all_of(first_retrieve, driver.actions.end(),
                          [](auto action) { return action == EFI_BROWSER_ACTION_RETRIEVE; }));

  const Actions before = driver.actions;
  EXPECT_FALSE(OpenFormSet(driver.handle()));
  OpenAllFormSets();
  EXPECT_EQ(driver.actions, before);
  ReleaseSetupResources(EFI_SUCCESS);
  EXPECT_EQ(Count(EFI_BROWSER_ACTION_FORM_CLOSE), opened);
}

TEST_F(FormSetOpeningTest, StoreIsReadAgainUnlessChangedAndFillingInIsNoUserChange) {
  const struct {
    bool user_changes, driver_stores, driver_sets_browser_data;
    uint64_t limit, aside;
  } cases[] = {
      {false, true, false, 0x0363, 7},
      {true, true, false, 77, 7},
      {false, false, true, 0x0302, 5},
  };
  const Bytes stored = driver.stores[u"Block"];
  for (const auto& c : cases) {
    driver.stores[u"Block"] = stored;
    driver.actions.clear();
    EnterSetup();
    OpenFormSetsAtEntry(OpenAtEntry::kBuiltIn);
    if (c.user_changes) Set(Q::Limit, 77);
    State().value_changed = c.user_changes;
    OnOpening([&] {
      if (c.driver_stores) driver.stores[u"Block"][2] = 0x63;
      if (c.driver_sets_browser_data) {
        EXPECT_EQ(ChangeInBrowser(u"OFFSET=7&WIDTH=1&VALUE=05"), EFI_SUCCESS);
      }
    });
    ASSERT_TRUE(OpenFormSet(driver.handle()));
    EXPECT_EQ(Get(Q::Limit), c.limit);
    EXPECT_EQ(Get(Q::Aside), c.aside);
    EXPECT_EQ(State().value_changed, c.user_changes);
  }
}

}  // namespace
}  // namespace engine
