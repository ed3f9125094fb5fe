#include "engine/browser/form_browser.h"

#include "engine/browser/callbacks.h"
#include "engine/lifecycle.h"
#include "engine/model/loader.h"
#include "engine/variables/engine_variables.h"
#include "tests/engine/ifr_builder.h"
#include "tests/engine/values_fixture.h"
#include "uefi/form_browser2.h"

namespace engine {
namespace {

using tests::sample::kFormSetGuid;
using Q = tests::sample::QuestionId;

class FormBrowserTest : public tests::ValuesTest {
 protected:
  // Runs `body` as the driver's callback for a question.
  void InCallback(Q id, const std::function<void()>& body) {
    driver.on_callback = [&](const auto&) {
      body();
      return EFI_UNSUPPORTED;
    };
    driver.actions.clear();
    RunQuestionCallback(Question(id), Raw(id), CallbackMode::Retrieve);
    ASSERT_EQ(driver.actions.size(), 1);
  }

  EFI_STATUS Change(std::u16string config, const Guid* guid = nullptr,
                    const char16_t* name = nullptr) {
    size_t size = 0;
    return browser->BrowserCallback(browser, &size, config.data(), false, guid, name);
  }

  EFI_STATUS Send(std::vector<EFI_HII_HANDLE> handles) {
    handles.reserve(1);
    return browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr,
                             &request);
  }

  const EFI_FORM_BROWSER2_PROTOCOL* browser = Locate<EFI_FORM_BROWSER2_PROTOCOL>();
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_RESET;
};

TEST_F(FormBrowserTest, CallbackChangesOneByteAndOnlyASaveRoutesIt) {
  InCallback(Q::Mode, [&] { EXPECT_EQ(Change(u"OFFSET=4&WIDTH=1&VALUE=AA"), EFI_SUCCESS); });
  EXPECT_TRUE(driver.routed.empty());
  WriteEngineVariable(Question(Q::Mode).variable, Cached(Q::Mode));
  EXPECT_EQ(driver.routed, std::vector<std::u16string>{
                               u"&OFFSET=0&WIDTH=10&VALUE=0F0E0D0C0B0A0908070605AA03020100"});
}

TEST_F(FormBrowserTest, CallbackReadsTheUnsavedAnswers) {
  Set(Q::Limit, 0x9999);
  InCallback(Q::Go, [&] {
    size_t size = 0;
    ASSERT_EQ(browser->BrowserCallback(browser, &size, nullptr, true, &kFormSetGuid, u"Block"),
              EFI_BUFFER_TOO_SMALL);
    std::vector<char16_t> data(size / 2, u'?');
    ASSERT_EQ(browser->BrowserCallback(browser, &size, data.data(), true, &kFormSetGuid, u"Block"),
              EFI_SUCCESS);
    EXPECT_EQ(std::u16string(data.data()),
              u"OFFSET=0&WIDTH=10&VALUE=0f0e0d0c0b0a09080706050499990100");

    EXPECT_EQ(SetBrowserData(Bytes(16, 0x42), kFormSetGuid, u"Block"), EFI_SUCCESS);
  });
  EXPECT_EQ(Cached(Q::Limit), Bytes(16, 0x42));
}

TEST_F(FormBrowserTest, DriverMaySetItsStoreWhileThatIsBeingRead) {
  (*WorkingCache())[Question(Q::Name).variable].clear();
  size_t reads = 0;
  driver.on_extract = [&] {
    ASSERT_EQ(++reads, 1);
    EXPECT_EQ(Change(u"OFFSET=10&WIDTH=1&VALUE=01"), EFI_SUCCESS);
  };
  EXPECT_FALSE(HasStoredString(Question(Q::Name)));
  EXPECT_EQ(Cached(Q::Name).size(), sizeof(tests::sample::Wide));
  EXPECT_TRUE(Cached(EngineVariable::Setup).empty());
}

// A driver that prepares the values of the form that a link leads to, in the store it does not
// name.
TEST_F(FormBrowserTest, LinkCallbackFillsInTheStoreOfItsFormSet) {
  const Bytes setup = Cached(EngineVariable::Setup);
  std::u16string seen;
  driver.on_callback = [&](const auto& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
    size_t size = 0;
    EXPECT_EQ(browser->BrowserCallback(browser, &size, nullptr, true, nullptr, nullptr),
              EFI_BUFFER_TOO_SMALL);
    seen.resize(size / sizeof(char16_t));
    EXPECT_EQ(browser->BrowserCallback(browser, &size, seen.data(), true, nullptr, nullptr),
              EFI_SUCCESS);
    EXPECT_EQ(Change(u"OFFSET=6&WIDTH=1&VALUE=2A"), EFI_SUCCESS);
    return EFI_SUCCESS;
  };
  const ControlRecord link = Question(Q::Pick);
  ASSERT_EQ(link.destination_page, Page(tests::sample::FormId::Leaf));
  EXPECT_EQ(RunQuestionCallback(link, Raw(Q::Pick), CallbackMode::Change), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(seen.c_str()),
            u"OFFSET=0&WIDTH=10&VALUE=0f0e0d0c0b0a09080706050403020100");
  EXPECT_EQ(Get(Q::LeafValue), 0x2A);
  EXPECT_EQ(Cached(EngineVariable::Setup), setup);
}

TEST_F(FormBrowserTest, CallbackIsRefusedWhatItMayNotTouch) {
  const std::u16string block = u"OFFSET=0&WIDTH=1&VALUE=01";
  const Bytes before = Cached(Q::Mode);
  EXPECT_EQ(Change(block, &kFormSetGuid, u"Block"), EFI_UNSUPPORTED) << "outside a callback";
  InCallback(Q::Mode, [&] {
    EXPECT_EQ(Change(block + u"&OFFSET=f&WIDTH=2&VALUE=0101"), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Change(block, &kFormSetGuid, u"Direct"), EFI_NOT_FOUND);
    EXPECT_EQ(Change(block, &kFormSetGuid, nullptr), EFI_NOT_FOUND);
  });
  InCallback(Q::Speed, [&] { EXPECT_EQ(Change(block), EFI_UNSUPPORTED); });
  InCallback(Q::Flag, [&] { EXPECT_EQ(Change(block), EFI_INVALID_PARAMETER); });
  EXPECT_EQ(Cached(Q::Mode), before);
}

TEST_F(FormBrowserTest, SendFormRefusesWhatItCannotShow) {
  using tests::kOtherGuid;
  const Bytes other_class = tests::FormSet(tests::Form(1), kOtherGuid, kOtherGuid).bytes;
  const EFI_HII_HANDLE foreign =
      firmware.hii().Add(kOtherGuid, {host::Package(EFI_HII_PACKAGE_FORMS, other_class)});
  bool shown = false;
  front_end->run = [&] { return std::exchange(shown, true), EFI_SUCCESS; };
  EXPECT_EQ(Send({}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Send({State().hii_handle}), EFI_NOT_FOUND);
  EXPECT_EQ(Send({foreign}), EFI_NOT_FOUND);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(boxes.shown.empty());

  InCallback(Q::Go, [&] { EXPECT_EQ(Send({driver.handle()}), EFI_UNSUPPORTED); });
  EXPECT_EQ(boxes.shown,
            std::vector<std::u16string>{u"SendForm Unsupported: SendForm Not suppored Nestedly or "
                                        u"from Valid Setup Context!"});
}

TEST_F(FormBrowserTest, SendFormShowsTheFormsAsTabsAndRestoresTheCallersState) {
  const auto top = [] { return *GetPageRecord(Page(tests::sample::FormId::Top)); };
  ReleaseSetupResources(EFI_SUCCESS);
  front_end->run = [&] {
    EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
    EXPECT_NE(WorkingCache(), nullptr);
    EXPECT_EQ(Send({driver.handle()}), EFI_UNSUPPORTED);
    EnterSetup();
    EXPECT_FALSE(top()->flags.not_top_level);
    State().setup_requested = true;
    return ReleaseSetupResources(EFI_ABORTED);
  };
  {
    const ScopedTpl raised(TPL_CALLBACK);
    EXPECT_EQ(Send({State().hii_handle, driver.handle()}), EFI_ABORTED);
    EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  }
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
  EXPECT_FALSE(State().setup_requested);
  EXPECT_FALSE(State().setup_running);
  EnterSetup();
  EXPECT_TRUE(top()->flags.not_top_level);
}

}  // namespace
}  // namespace engine
