#include "engine/browser/callbacks.h"

#include "base/services.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hii/strings.h"
#include "engine/hooks/hook_row.h"
#include "engine/storage/question_storage.h"
#include "tests/engine/values_fixture.h"
#include "uefi/simple_text_output.h"

namespace engine {
namespace {

using tests::Wide;
using tests::Words;
using Actions = std::vector<EFI_BROWSER_ACTION>;
using Call = tests::SampleDriver::Call;
using Q = tests::sample::QuestionId;

void Scramble(std::span<char16_t> password) {
  for (char16_t& character : password) character ^= 0x5A5A;
}

constexpr HookRow kEncoder[] = {Row<HOOK_ENCODE_PASSWORD, Scramble>()};

class CallbacksTest : public tests::ValuesTest {
 protected:
  static EFI_STATUS Edit(Q id, ByteSpan value) {
    const ControlRecord control = Question(id);
    SnapshotQuestionValue(&control);
    SetQuestionValue(control.variable, control.offset, value);
    return Run(id, CallbackMode::Change);
  }

  static EFI_STATUS Run(Q id, CallbackMode mode) {
    return RunQuestionCallback(Question(id), Raw(id), mode);
  }

  std::u16string TextOf(const Call& call) {
    return GetHiiString(driver.handle(), call.value->string).value();
  }
};

TEST_F(CallbacksTest, DriverSeesTheNewValueBesideTheOldAndDecides) {
  const Actions both{EFI_BROWSER_ACTION_CHANGING, EFI_BROWSER_ACTION_CHANGED};
  const struct {
    EFI_STATUS verdict, result;
    uint8_t stored;
    Actions actions;
  } cases[] = {
      {EFI_SUCCESS, EFI_SUCCESS, 2, both},
      {EFI_UNSUPPORTED, EFI_SUCCESS, 2, both},
      {EFI_NOT_FOUND, EFI_NOT_FOUND, 2, {EFI_BROWSER_ACTION_CHANGING}},
      {EFI_DEVICE_ERROR, EFI_DEVICE_ERROR, 0, {EFI_BROWSER_ACTION_CHANGING}},
  };
  for (const auto& c : cases) {
    Set(Q::Mode, 0);
    driver.actions.clear();
    driver.on_callback = [&](const Call& call) {
      const bool changing = call.action == EFI_BROWSER_ACTION_CHANGING;
      EXPECT_EQ(call.question, Raw(Q::Mode));
      EXPECT_EQ(call.type, EFI_IFR_TYPE_NUM_SIZE_8);
      EXPECT_EQ(call.value->u8, changing ? 1 : 2);
      EXPECT_EQ(Get(Q::Mode), changing ? 0 : 2);
      EXPECT_TRUE(State().in_config_callback);
      call.value->u8 = 2;
      return changing ? c.verdict : EFI_ABORTED;
    };
    EXPECT_EQ(Edit(Q::Mode, Bytes{1}), c.result);
    EXPECT_EQ(Get(Q::Mode), c.stored);
    EXPECT_EQ(driver.actions, c.actions);
    EXPECT_FALSE(State().in_config_callback);
  }
}

// Setup's screen covers the console, on which a driver may say why it refused.
TEST_F(CallbacksTest, ConsoleIsHandedOverOnlyToADriverThatWritesAndOnlyUntilItReturns) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console = *System().ConOut;
  const auto output = console.OutputString;
  const auto clear = console.ClearScreen;
  Run(Q::Mode, CallbackMode::Retrieve);
  EXPECT_EQ(front_end->consoles_shown, 0);

  driver.on_callback = [&](const Call&) {
    console.ClearScreen(&console);
    EXPECT_EQ(front_end->consoles_shown, 1);
    console.OutputString(&console, u"No name, ");
    console.OutputString(&console, u"no attempt");
    EXPECT_EQ(front_end->consoles_shown, 1);
    EXPECT_EQ(front_end->consoles_hidden, 0);
    return EFI_NOT_FOUND;
  };
  EXPECT_EQ(Run(Q::Mode, CallbackMode::Retrieve), EFI_NOT_FOUND);
  EXPECT_TRUE(firmware.console().Contains(u"No name, no attempt"));
  EXPECT_EQ(front_end->consoles_hidden, 1);
  EXPECT_EQ(console.OutputString, output);
  EXPECT_EQ(console.ClearScreen, clear);
}

TEST_F(CallbacksTest, DriverWithoutConfigurationAccessAgreesToNothing) {
  firmware.calls().FailAlways(host::Call::HandleProtocol, EFI_UNSUPPORTED);
  EXPECT_EQ(Edit(Q::Mode, Bytes{1}), EFI_UNSUPPORTED);
  EXPECT_EQ(Get(Q::Mode), 0);
}

TEST_F(CallbacksTest, DiscardRequestWinsOverTheReturnedValue) {
  Set(Q::Limit, 1234);
  driver.on_callback = [](const Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) {
      *call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    }
    return EFI_SUCCESS;
  };
  front_end->on_request = [](EFI_BROWSER_ACTION_REQUEST request) {
    EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD);
    State().values_reloaded = true;
    ReloadPageValues(Page(tests::sample::FormId::Top));
  };
  EXPECT_EQ(Edit(Q::Mode, Bytes{1}), EFI_SUCCESS);
  EXPECT_EQ(Get(Q::Mode), 0);
  EXPECT_EQ(Get(Q::Limit), 0x0302);
  EXPECT_FALSE(State().values_reloaded);
}

TEST_F(CallbacksTest, TextTravelsInOneStringThatIsBlankedAfterwards) {
  std::vector<EFI_STRING_ID> ids;
  driver.on_callback = [&](const Call& call) {
    ids.push_back(call.value->string);
    if (call.action == EFI_BROWSER_ACTION_CHANGING) {
      SetHiiString(driver.handle(), call.value->string, "en-US", TextOf(call) + u" and more");
    }
    return EFI_SUCCESS;
  };
  Edit(Q::Name, Wide(u"one", 16));
  Edit(Q::Name, Wide(u"two", 16));
  EXPECT_EQ(Cached(Q::Name), Wide(u"two and ", sizeof(tests::sample::Wide)));
  EXPECT_EQ(ids.front(), ids.back());
  EXPECT_EQ(GetHiiString(driver.handle(), ids.back()), u"");
}

TEST_F(CallbacksTest, PasswordIsEncodedExactlyOnce) {
  UseHookTable(kEncoder);
  std::u16string seen;
  driver.on_callback = [&](const Call& call) {
    if (call.action == EFI_BROWSER_ACTION_CHANGING) seen = TextOf(call);
    return EFI_SUCCESS;
  };
  // The second character encodes as a terminator.
  const std::u16string password =
      u"s\x5A5A"
      u"cret";
  const Bytes encoded = EncodePasswordCopy(password, 40);
  ASSERT_NE(encoded, Wide(password, 40));
  const ControlRecord control = Question(Q::Password);
  StageNewQuestionValue(&control, ElementBytes(password));
  ASSERT_EQ(Edit(Q::Password, encoded), EFI_SUCCESS);
  EXPECT_EQ(seen, password);

  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  for (const auto mode :
       {CallbackMode::FormOpen, CallbackMode::Retrieve, CallbackMode::FormClose}) {
    EXPECT_EQ(GetCachedVariableCopy(EngineVariable::Passwords, 40), encoded);
    RunCallbacksForAllQuestions(mode);
  }
  EXPECT_EQ(GetCachedVariableCopy(EngineVariable::Passwords, 40), encoded);
  EXPECT_EQ(EncodePasswordCopy(u"", 40), Bytes(40));
}

TEST_F(CallbacksTest, LongOrderedListIsHandedOverWhole) {
  driver.on_callback = [](const Call& call) {
    EXPECT_EQ(call.type, EFI_IFR_TYPE_BUFFER);
    reinterpret_cast<uint8_t*>(call.value)[23] = 7;
    return EFI_SUCCESS;
  };
  Run(Q::Order, CallbackMode::Retrieve);
  EXPECT_EQ(Cached(Q::Order).back(), 7);
}

TEST_F(CallbacksTest, BootOrderEditIsKeptOrUndoneAsAWhole) {
  constexpr uint16_t kMarker = tests::FakeOptionLists::kMarker;
  lists->boot = {{1, true, false}, {2, true, false}, {3, true, false}};
  Plant(tests::kBootOrder, Words({1, 2, 3}));
  LoadVariableCache();

  driver.on_callback = [](const Call&) { return EFI_DEVICE_ERROR; };
  Edit(Q::FirstBoot, Words({kMarker}));
  EXPECT_EQ(Cached(Q::FirstBoot), Words({1, 2, 3}));
  driver.on_callback = [](const Call&) { return EFI_SUCCESS; };
  Edit(Q::FirstBoot, Words({kMarker}));
  EXPECT_EQ(Cached(Q::FirstBoot), Words({2, 3, kMarker}));
}

TEST_F(CallbacksTest, FormOpenPassesNoValueAndStoresNone) {
  Set(Q::Mode, 1);
  driver.on_callback = [](const Call& call) {
    EXPECT_EQ(call.type, EFI_IFR_TYPE_UNDEFINED);
    EXPECT_EQ(std::exchange(call.value->u8, 2), 0);
    return EFI_SUCCESS;
  };
  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  EXPECT_EQ(driver.actions, Actions(8, EFI_BROWSER_ACTION_FORM_OPEN));
  EXPECT_EQ(Get(Q::Mode), 1);
}

TEST_F(CallbacksTest, RetrieveInventsNoStore) {
  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  driver.stores.erase(u"Block");
  LoadVariableCache();
  driver.on_callback = [](const Call& call) {
    if (call.question == Raw(Q::Loose)) call.value->b = 1;
    return EFI_SUCCESS;
  };
  RunCallbacksForAllQuestions(CallbackMode::Retrieve);
  EXPECT_TRUE(Cached(Q::Mode).empty()) << "a save would write these zeros into the driver's store";
  EXPECT_EQ(Get(Q::Loose), 1);
  EXPECT_TRUE(Cached(EngineVariable::Setup).empty());
}

TEST_F(CallbacksTest, UnhandledDefaultIsLeftToTheCaller) {
  EXPECT_EQ(Run(Q::Mode, CallbackMode::StandardDefault), EFI_UNSUPPORTED);
  EXPECT_EQ(driver.actions, Actions{EFI_BROWSER_ACTION_DEFAULT_STANDARD});
}

TEST_F(CallbacksTest, ActionsAndNoticesCarryTheirOwnValues) {
  std::vector<std::pair<int, uint64_t>> seen;
  driver.on_callback = [&](const Call& call) {
    seen.emplace_back(call.type, uint64_t{call.value->u64});
    return EFI_SUCCESS;
  };
  const ControlRecord go = Question(Q::Go);
  Run(Q::Go, CallbackMode::Change);
  RunPromptCallback(go, go.question_id);
  NotifyQuestionChanged(go.handle, go.question_id, 0x123456789A);
  EXPECT_EQ(seen, (decltype(seen){{8, 0}, {8, 0}, {8, go.prompt}, {3, 0x123456789A}}));
}

}  // namespace
}  // namespace engine
