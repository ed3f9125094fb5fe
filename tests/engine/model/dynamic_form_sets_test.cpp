/*
 * Changes the HII database after a load and checks how the engine's pages follow. Publish, Update
 * and Withdraw leave a change pending until Apply drains the queue. The fixture is also the
 * engine's observer, so Apply can return what the presentation was told as one string. The main
 * page takes a slot of its own, so the first form loaded gets page 1.
 */
#include "engine/model/dynamic_form_sets.h"

#include "engine/browser/form_set_opening.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_state.h"
#include "engine/model/hii_packages.h"
#include "engine/model/loader.h"
#include "engine/model/page_history.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/variables.h"
#include "tests/engine/form_model_fixture.h"

namespace tests {
namespace {

using namespace engine;  // NOLINT(google-build-using-namespace)

class DynamicFormSetTest : public FormModelTest, private FormSetObserver {
 protected:
  DynamicFormSetTest() { SetFormSetObserver(this); }

  // What the presentation is told while the queue is applied.
  std::string Apply() {
    ApplyPackageNotifications();
    return std::exchange(told_, "");
  }

  static uint64_t DynamicPageCount() {
    // The fallback of 999 tells a missing variable from a count of zero.
    return GetQuestionNumber(EngineVariable::DynamicPageCount, 0, 8).value_or(999);
  }

  void Store(const Guid& guid, const Bytes& value) {
    // Writes to the firmware behind the engine's cache, so the engine sees the value when it next
    // reads the variable.
    firmware_.variables().Set({u"Sample", guid}, platform::kStoredVariable, value);
  }

 private:
  void Tell(const std::string& what, int page) { told_ += what + std::to_string(page) + " "; }
  void HidePage(const PageRecord& page) override { Tell("hide", page.index); }
  void RebindPageControls() override { told_ += "rebind "; }
  void BuildPage(PageIndex page) override { Tell("build", page); }
  void ShowPage(PageIndex page) override { Tell("show", page); }
  void RedrawCurrentPage() override { told_ += "redraw "; }

  std::string told_;
};

TEST_F(DynamicFormSetTest, AnUpdateWaitsForTheCallbackAndKeepsIndexesAndUnsavedAnswers) {
  EFI_HII_HANDLE handle = Publish(FormSet(Form(1, Number(1) + Goto(2)) + Form(2, Number(2))));
  Publish(FormSet(Form(1, Number(1)), kOtherGuid));
  Load();
  Set(2, 22);
  Set(1, 33, 3);
  Selection().current_page = 2;
  const Ref<PageRecord> held_page = Page(2);
  const ControlRecord held_control = Control(2);
  {
    const ScopedValue in_callback(State().in_config_callback, true);
    // Forms 1 and 2 have pages 1 and 2, and the other form set has page 3. The new form 3
    // therefore gets page 4 although it stands before form 2, whose index must not move.
    Update(handle, FormSet(Form(1, Goto(3) + Goto(2)) + Form(3) + Form(2, Number(2) + Number(5))));
    // The change stays queued while a callback runs; the same call outside the scope applies it.
    EXPECT_EQ(Apply(), "");
    EXPECT_FALSE(FindQuestion(2, 5));
  }

  EXPECT_EQ(Apply(), "hide1 hide2 rebind build1 build2 build4 show2 ");
  EXPECT_EQ(Control(5).page, 2);
  EXPECT_EQ(Page(1)->controls[0].destination_page, 4);
  EXPECT_EQ(Page(1)->controls[1].destination_page, 2);
  EXPECT_EQ(Get(2), 22);
  EXPECT_EQ(Get(1, 3), 33);
  // Two form sets are counted, though they fill four pages.
  EXPECT_EQ(DynamicPageCount(), 2);
  EXPECT_EQ(Page(kMainPage)->controls.size(), 2);
  EXPECT_EQ(Apply(), "");

  // The references taken earlier outlive the database: their page is no longer in use, but its
  // opcodes must stay readable.
  FreeFormSetDatabase();
  EXPECT_FALSE(held_page->InUse());
  EXPECT_EQ(GetQuestionMaximum(held_page->controls[0].opcode()), 255);
  EXPECT_EQ(GetControlState(held_control), ControlState::Normal);
  EXPECT_EQ(firmware_.hii().notification_count(), 0);
}

TEST_F(DynamicFormSetTest, AnOpenFormSetStaysOpenWhenItsFormsAreBuiltAnew) {
  const EFI_HII_HANDLE handle = Publish(FormSet(Form(1, Number(1))));
  Load();
  ASSERT_TRUE(OpenFormSet(handle));
  Update(handle, FormSet(Form(1, Number(1) + Number(2))));
  Apply();
  // Shows that the page was really rebuilt before its open state is checked.
  ASSERT_TRUE(FindQuestion(1, 2));
  EXPECT_TRUE(IsFormSetOpen(handle));
  EXPECT_FALSE(OpenFormSet(handle)) << "its driver would hear FORM_OPEN twice";
}

TEST_F(DynamicFormSetTest, RemovingTheShownFormSetReturnsToTheDesignatedPage) {
  const Ifr link = Question(IfrOp::Ref, {7, 0xFFFF, 0}, U16(5), U16(0), kOtherGuid);
  Publish(FormSet(Form(1, link)));
  const Ifr other = FormSet(Form(5, Number(1)), kOtherGuid);
  EFI_HII_HANDLE handle = Publish(other);
  Load();
  Selection() = {.current_page = 2, .designated_parent_page = 1};

  Withdraw(handle);
  EXPECT_EQ(Apply(), "hide2 rebind show1 ");
  EXPECT_FALSE(Page(2)->InUse());
  // The link falls back to the main page while its target is gone. Once published again, the
  // target reuses page 2, so the link returns there and the page count stays 3.
  EXPECT_EQ(Control(7).destination_page, kMainPage);
  EXPECT_EQ(GetFormSetTitleHelp(handle).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(DynamicPageCount(), 1);

  Publish(other);
  EXPECT_EQ(Apply(), "rebind build2 ");
  EXPECT_EQ(Control(7).destination_page, 2);
  EXPECT_EQ(PageCount(), 3);
}

TEST_F(DynamicFormSetTest, AnyRunOfChangesEndsInTheStateOfTheHiiDatabase) {
  EFI_HII_HANDLE old = Publish(FormSet(Form(1, Number(1))));
  // Its class is not the platform setup class, so it is left out of the dynamic page count.
  EFI_HII_HANDLE foreign = Publish(FormSet(Form(1), kOtherGuid, kOtherGuid));
  Load();

  // Both changes are pending when Apply runs, and together they cancel out.
  Withdraw(Publish(FormSet(Form(1), kOtherGuid)));
  EXPECT_EQ(Apply(), "");
  Withdraw(foreign);
  Apply();
  EXPECT_EQ(DynamicPageCount(), 1) << "a form set that never counted is not subtracted";

  // Four changes in one pass: only the last state of fresh may remain, and it takes over page 1
  // from old.
  Update(old, FormSet(Form(1, Number(2))));
  Withdraw(old);
  EFI_HII_HANDLE fresh = Publish(FormSet(Form(1, Number(3))));
  Update(fresh, FormSet(Form(1, Number(4))));
  Apply();
  ASSERT_EQ(PageCount(), 2);
  EXPECT_EQ(Page(1)->handle, fresh);
  EXPECT_EQ(Page(1)->controls.at(0).question_id, 4);
}

TEST_F(DynamicFormSetTest, ANewFormSetBringsItsStoredValuesAndItsDefaults) {
  Load();
  EXPECT_EQ(DynamicPageCount(), 0);
  Selection().designated_parent_page = 7;
  // Question 1 lies at offset 1, so its answer is 44 from the variable, while its default of 5 is
  // kept in a separate buffer.
  Store(kSampleGuid, {0, 44});
  EFI_HII_HANDLE handle =
      Publish(FormSet(Form(1, Number(1)(Op(IfrOp::Default, U16(0), U8(0), U8(5))))));

  EXPECT_EQ(Apply(), "rebind build1 ");
  EXPECT_EQ(Page(1)->parent, 7);
  EXPECT_EQ(Get(1), 44);
  EXPECT_EQ(Copy(StandardDefaults().Get(Control(1).variable)), (Bytes{0, 5}));
  EXPECT_EQ(GetFormSetTitleHelp(handle)->help, TextId(u"Help"));
  EXPECT_EQ(DynamicPageCount(), 1);
}

TEST_F(DynamicFormSetTest, SignallingARefreshGroupRereadsItsQuestionOnTheNextPass) {
  // Signalling one event of a group signals them all, so this throwaway event reaches the one that
  // the engine made.
  const auto signal = [] {
    bool unused = false;
    Event::InGroup(kOtherGuid, SetFlagNotify, &unused)->Signal();
  };
  Store(kSampleGuid, {0, 1, 1});
  EFI_HII_HANDLE handle =
      Publish(FormSet(Form(1, Number(1)(Op(IfrOp::RefreshId, kOtherGuid)) + Number(2))));
  Load();
  Selection().current_page = 1;

  // Both bytes change, but only question 1 names the group, so question 2 keeps its old answer of
  // 1.
  Store(kSampleGuid, {0, 2, 2});
  signal();
  EXPECT_EQ(Apply(), "redraw ");
  EXPECT_EQ(Get(1), 2);
  EXPECT_EQ(Get(2), 1);

  // Without its RefreshId the question must no longer react to the group.
  Update(handle, FormSet(Form(1, Number(1))));
  Apply();
  signal();
  EXPECT_EQ(Apply(), "");
}

TEST_F(DynamicFormSetTest, ARequestLoadsOnlyItsHandlesAndOffersTheirRootForms) {
  Publish(FormSet(Form(9)));
  // These three are loaded as pages 1 to 3. The driver health form set is offered only when the
  // request names it, and then alone; the form set published above is outside the request.
  const std::vector handles = {Publish(FormSet(Form(1))), Publish(FormSet(Form(1), kOtherGuid)),
                               Publish(FormSet(Form(1), kDriverHealthFormSetGuid))};
  const auto offered = [&](std::optional<Guid> form_set) {
    SetFormRequest(FormRequest{handles, form_set});
    Load();
    std::vector<PageIndex> pages;
    for (const auto& page : AllPages()) {
      if (page->InUse() && !page->flags.not_top_level) pages.push_back(page->index);
    }
    return pages;
  };
  EXPECT_EQ(offered(std::nullopt), (std::vector<PageIndex>{1, 2}));
  EXPECT_EQ(offered(kDriverHealthFormSetGuid), std::vector<PageIndex>{3});

  SetFormRequest(std::nullopt);
  Load();
  EXPECT_EQ(PageCount(), 5);
  EXPECT_FALSE(Page(4)->flags.driver_page);
  EXPECT_EQ(DynamicPageCount(), 3) << "the driver-health form set is not listed";
}

TEST_F(DynamicFormSetTest, AFailedRegistrationLeavesNothingBehind) {
  // Whatever was registered before the failure has to be undone, and no database may be left for
  // the page marks.
  firmware_.calls().Fail(host::Call::RegisterPackageNotify, EFI_OUT_OF_RESOURCES, 3);
  EXPECT_EQ(LoadFormSetDatabase(), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(firmware_.hii().notification_count(), 0);
  EXPECT_EQ(ClearRemovedPageMarks(), EFI_UNSUPPORTED);
}

TEST_F(FormModelTest, TheRaidPackageListsAreFoundInOrder) {
  Publish(FormSet(Form(1)));
  EFI_HII_HANDLE raid = firmware_.hii().Add(kRaidPackageListGuid, {FormsPackage(FormSet(Form(1)))});
  EXPECT_EQ(FindHiiHandleByPackageGuid(0).value_or(nullptr), raid);
  EXPECT_EQ(FindHiiHandleByPackageGuid(1).status(), EFI_NOT_FOUND);
}

TEST_F(FormModelTest, ThePageHistoryIsCutBackWhenAPageIsVisitedAgain) {
  Publish(FormSet(Form(1) + Form(2) + Form(3) + Form(4)));
  Load();
  PageHistory history;
  // The history becomes 1, 2, 3. Looking up a page gives the one before it, and page 1 has none.
  for (const PageIndex page : {1, 2, 3}) history.RecordPageVisit(page - 1, page);
  EXPECT_EQ(history.FindPageInHistory(3), 2);
  EXPECT_EQ(history.FindPageInHistory(1), std::nullopt);

  // Going back to 2 cuts the history to 1, 2. Page 4 is not in it, so it is appended and the
  // status is EFI_NOT_FOUND. Page 5 does not exist and is refused; returning to 1 leaves one
  // entry.
  EXPECT_EQ(history.RecordPageVisit(3, 2), EFI_SUCCESS);
  EXPECT_EQ(history.RecordPageVisit(2, 4), EFI_NOT_FOUND);
  EXPECT_EQ(history.FindPageInHistory(3), std::nullopt);
  EXPECT_EQ(history.FindPageInHistory(4), 2);
  EXPECT_EQ(history.RecordPageVisit(4, 5), EFI_ABORTED);
  history.RecordPageVisit(4, 1);
  EXPECT_EQ(history.size(), 1);
}

}  // namespace
}  // namespace tests
