/*
 * Puts a fake presenter in front of the engine's own drawing and checks what it is sent, in which
 * order, and when the engine draws for itself instead. The protocol's functions are static and
 * share one Resident object, which records each call as a number. A test has to call
 * FakePresenter::Get() before it uses post_, because the first use creates the object and installs
 * the protocol.
 */
#include "engine/state.h"
#include "protocols/post_presenter.h"
#include "tests/textui/text_screen.h"

namespace textui {
namespace {

// Negative, so these marks cannot be mistaken for the data ids recorded in the same list.
constexpr int kStart = -1;
constexpr int kMessageBox = -2;

struct FakePresenter {
  static FakePresenter& Get() { return Resident<FakePresenter>(); }

  // Data travel both ways: the language comes in through input, while the post state is read
  // through the pointer in output.
  static EFI_STATUS EFIAPI SetEngineData(PresenterData id, size_t /*count*/, void* input,
                                         void* output) {
    Get().calls.push_back(static_cast<int>(id));
    if (id == PresenterData::PostState) Get().state = *static_cast<PostState*>(output);
    if (id == PresenterData::Languages)
      Get().language = static_cast<PresenterLanguage*>(input)->code;
    return id == Get().refused ? EFI_UNSUPPORTED : EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Start(EFI_HANDLE /*image*/, EFI_SYSTEM_TABLE* /*system*/) {
    Get().calls.push_back(kStart);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ShowMessageBox(const char16_t* /*title*/, const char16_t* message,
                                          BoxType /*type*/, uint8_t* choice) {
    Get().calls.push_back(kMessageBox);
    *choice = static_cast<uint8_t>(message[0]);
    // An unusual status, so the test can tell that the answer came from the presenter and not from
    // a box of the engine's own.
    return EFI_TIMEOUT;
  }

  // The members are initialised first, so the protocol is already installed by address when its
  // functions are filled in here.
  FakePresenter() {
    protocol.SetEngineData = SetEngineData;
    protocol.Start = Start;
    protocol.ShowMessageBox = ShowMessageBox;
  }

  POST_PRESENTER_PROTOCOL protocol{};
  // Has to stay below protocol: it needs that member's address, and members are destroyed in
  // reverse order.
  InstalledProtocol installed = *InstalledProtocol::Install(nullptr, &protocol);
  std::vector<int> calls;
  PostState state = PostState::NotStarted;
  std::string language;
  // Refused by default, which shows that the engine carries on after a refusal of this datum.
  PresenterData refused = PresenterData::QuietBoot;
};

using PresenterTest = TextScreenTest;

TEST_F(PresenterTest, GetsTheEnginesDataAndThenTheCall) {
  auto& presenter = FakePresenter::Get();
  uint8_t choice = 0;
  EXPECT_EQ(post_.ShowMessageBox(u"T", u"x", BoxType::Ok, &choice), EFI_TIMEOUT);
  EXPECT_EQ(choice, 'x');
  // The ten data come first, then Start, and the message box last.
  EXPECT_EQ(presenter.calls, (std::vector{0, 3, 4, 5, 6, 7, 8, 9, 12, 13, kStart, kMessageBox}));
  // The fake begins with NotStarted, so this value must have come from the engine.
  EXPECT_EQ(presenter.state, PostState::BootFlow);
  EXPECT_EQ(presenter.language, "en-US");
  EXPECT_EQ(Frame().width, 0U);
}

TEST_F(PresenterTest, IsPassedOverWhenItRefusesTheLastDatum) {
  // BgrtKey is the last datum sent. Refusing it makes the engine draw the info box itself.
  FakePresenter::Get().refused = PresenterData::BgrtKey;
  EXPECT_EQ(post_.ShowInfoBox(u"T", u"drawn here", 0, nullptr), EFI_SUCCESS);
  EXPECT_TRUE(console().Contains(u"drawn here"));
}

}  // namespace
}  // namespace textui
