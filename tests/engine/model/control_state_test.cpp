/*
 * Builds small form sets in IFR, loads them through the fixture and checks what the engine derives
 * from their conditions: control states, error boxes, option lists and rows made from a list
 * template. Results follow the current answers, so a test loads once, then changes answers with
 * Set and asks again.
 */
#include "engine/model/control_state.h"

#include <ctime>

#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/access_level.h"
#include "engine/model/control_editing.h"
#include "engine/model/special_conditions.h"
#include "tests/engine/form_model_fixture.h"

namespace tests {
namespace {

using namespace engine;  // NOLINT(google-build-using-namespace)
using enum ControlState;

// The expression comes first in inner; whatever follows it in the scope is governed by it.
Ifr Suppress(const Ifr& inner) { return Op(IfrOp::SuppressIf)(inner); }
Ifr Grey(const Ifr& inner) { return Op(IfrOp::GrayOutIf)(inner); }

std::vector<uint64_t> ValuesOf(const ControlRecord& control) {
  std::vector<uint64_t> values;
  for (const Option& option : GetOptionList(control).options) values.push_back(option.value);
  return values;
}

using ControlStateTest = FormModelTest;

TEST_F(ControlStateTest, OnlyTheConditionsAroundAControlCountAndSuppressingWins) {
  const Ifr a = Equals(1, 1);
  const Ifr b = Equals(2, 1);
  // Questions 10 and 12 nest the two conditions in opposite orders, so suppressing must win from
  // inside and from outside. Question 11 follows a closed scope and must ignore b. Question 99
  // does not exist, so comparing it with 0 must not suppress 13.
  Publish(FormSet(Form(1, Number(1) + Number(2) + Grey(a + Suppress(b + Number(10)) + Number(11)) +
                              Suppress(b + Grey(a + Number(12))) +
                              Grey(a + Suppress(Equals(99, 0) + Number(13)))) +
                  Op(IfrOp::DisableIf)(b + Form(2, Number(14)))));
  Load();
  // States are listed for questions 10 to 14. With a = 0 and b = 1, b hides 10, 12 and 14, while
  // 11 and 13 stay normal.
  const struct {
    int a, b;
    std::vector<ControlState> states;
  } cases[] = {
      {0, 0, {Normal, Normal, Normal, Normal, Normal}},
      {1, 0, {GreyedOut, GreyedOut, GreyedOut, GreyedOut, Normal}},
      {0, 1, {Suppressed, Normal, Suppressed, Normal, Suppressed}},
      {1, 1, {Suppressed, GreyedOut, Suppressed, GreyedOut, Suppressed}},
  };
  for (const auto& row : cases) {
    Set(1, row.a);
    Set(2, row.b);
    std::vector<ControlState> states;
    for (uint16_t id = 10; id <= 14; ++id) states.push_back(GetControlState(Control(id)));
    EXPECT_EQ(states, row.states) << row.a << row.b;
  }
}

TEST_F(ControlStateTest, AnAccessRuleReplacesTheConditions) {
  LoadForm(Suppress(Op(IfrOp::True) + Number(1)));
  ControlRecord control = Control(1);
  // The condition is constantly true, yet HiddenFromUser gives an administrator Normal: a rule
  // other than None decides alone.
  const std::tuple<AccessRule, AccessLevel, ControlState> cases[] = {
      {AccessRule::None, AccessLevel::Administrator, Suppressed},
      {AccessRule::HiddenFromUser, AccessLevel::Administrator, Normal},
      {AccessRule::HiddenFromUser, AccessLevel::User, Suppressed},
      {AccessRule::GreyForUser, AccessLevel::User, GreyedOut},
      {AccessRule::Open, AccessLevel::User, Normal},
  };
  for (const auto& [rule, level, state] : cases) {
    control.flags.access = rule;
    SetAccessLevel(level);
    EXPECT_EQ(GetControlState(control), state);
  }
}

TEST_F(ControlStateTest, ChecksThatFireShowTheirErrorText) {
  // Operands precede their operator, so this reads value > 9: an answer of 9 passes and 10 fires.
  const Ifr too_big = Op(IfrOp::This)(Op(IfrOp::Uint8, U8(9)) + Op(IfrOp::GreaterThan));
  const Ifr too_short =
      Op(IfrOp::This)(Op(IfrOp::Length) + Op(IfrOp::Uint8, U8(2)) + Op(IfrOp::LessThan));
  const auto page = LoadForm(
      Suppress(Op(IfrOp::False) + Number(1)(Op(IfrOp::NoSubmitIf, TextId(u"12"))(too_big))) +
      Question(IfrOp::String, {2, 8}, U8(0), U8(4),
               U8(0))(Op(IfrOp::InconsistentIf, TextId(u"az"))(too_short)));
  Set(1, 9);
  EXPECT_FALSE(ShowSubmitError());
  EXPECT_FALSE(ShowInconsistencyError(*page));

  Set(1, 10);
  Set(2, u'x');
  EXPECT_TRUE(ShowSubmitError());
  EXPECT_TRUE(ShowInconsistencyError(*page));
  // The list is exact, so it also proves that the two calls that returned false showed no box.
  EXPECT_EQ(boxes(),
            (std::vector<std::u16string>{u"Submit error: 12", u"Inconsistency error: az"}));
}

TEST_F(ControlStateTest, SuppressedOptionsAreLeftOut) {
  // Answer 1 hides both 70000 and the nested option 2; answer 2 hides just the nested one. The
  // value size follows the options left: four bytes with 70000 among them, one when only 3
  // remains.
  LoadForm(Number(1) + Question(IfrOp::Checkbox, {3, 3}, U8(0)) +
           Question(IfrOp::OneOf, {2, 2}, U8(0))(
               Suppress(Equals(1, 1) + Op(IfrOp::OneOfOption, U16(2), U8(0), U8(2), 70000U) +
                        Suppress(Equals(1, 2) + OneOfOption(2))) +
               OneOfOption(3)));
  Set(1, 0);
  EXPECT_EQ(ValuesOf(Control(2)), (std::vector<uint64_t>{70000, 2, 3}));
  EXPECT_EQ(GetOneOfValueType(Control(2))->size, 4);
  Set(1, 2);
  EXPECT_EQ(ValuesOf(Control(2)), (std::vector<uint64_t>{70000, 3}));
  Set(1, 1);
  EXPECT_EQ(ValuesOf(Control(2)), (std::vector<uint64_t>{3}));
  EXPECT_EQ(GetOneOfValueType(Control(2))->size, 1);

  const OptionList checkbox = GetOptionList(Control(3));
  // A checkbox has no options in its IFR but still gets a list, whose text ids belong to the
  // handle it carries.
  EXPECT_EQ(GetHiiString(checkbox.handle, checkbox.options.at(1).text), u"Enabled");
}

TEST_F(ControlStateTest, ACopyOfAListTemplateBecomesARowWithoutTouchingTheTemplate) {
  const Guid count = GetVariableRecord(EngineVariable::BootOptionCount)->guid;
  const Ifr one_of = Question(IfrOp::OneOf, {2, 0}, U8(1))(OneOfOption(1));
  // Question 9 reads the boot option count, and comparing it with 0xFFFF marks the scope as a list
  // template. Question 3 depends on an ordinary variable, so it has no condition value.
  Publish(FormSet(EfiVarstore(2, count, "BootManager", 2) +
                  Form(1, Suppress(Equals(9, 0xFFFF) + Number(5) + Grey(Equals(1, 1) + one_of)) +
                              Number(1) + Suppress(Equals(1, 4) + Number(3))) +
                  Form(2, Question(IfrOp::Numeric, {9, 0, 2}, U8(1)))));
  Load();
  Set(9, 3);
  Set(1, 1);
  EXPECT_EQ(GetConditionValue(Control(1)), kNoConditionValue);
  EXPECT_EQ(GetConditionValue(Control(3)), kNoConditionValue);
  const auto condition = FindConditionVarstore(Control(2));
  ASSERT_TRUE(condition);
  EXPECT_EQ(condition->variable, EngineVariable::BootOptionCount);
  EXPECT_EQ(condition->list->role, ListRole::BootOptions);

  ControlRecord row = Control(2);
  const Option options[] = {{7, 0x1234}, {8, 0xFFFF}};
  // The row is now suppressed when question 9 equals 2 instead of 0xFFFF. With 9 at 3, only the
  // grey condition holds.
  SetConditionValue(row, 2);
  ReplaceOptions(row, options, 0);
  SetControlPrompt(row, 9);
  SetControlOffset(row, 4);
  EXPECT_EQ(GetConditionValue(row), 2);
  EXPECT_EQ(GetOptionList(row).options, std::vector(std::begin(options), std::end(options)));
  EXPECT_EQ(GetPromptStringId(row.opcode()), 9);
  EXPECT_EQ(row.offset, 4);
  EXPECT_EQ(GetControlState(row), GreyedOut);
  Set(9, 2);
  EXPECT_EQ(GetControlState(row), Suppressed);

  EXPECT_EQ(GetConditionValue(Control(2)), kListTemplateValue);
  EXPECT_EQ(ValuesOf(Control(2)), std::vector<uint64_t>{1});
}

// All questions lie under one condition and test the last of them, the worst case for a walk.
TEST_F(ControlStateTest, LoadingAndEvaluatingGrowLinearly) {
  EFI_HII_HANDLE handle = Publish(FormSet(Form(1)));
  const auto cost = [&](uint16_t questions) {
    // The constant condition greys each question, and the last answer of 0 keeps the inner
    // Suppress conditions false, so GreyedOut is the one right state.
    Ifr body = Op(IfrOp::True);
    for (uint16_t id = 1; id <= questions; ++id)
      body += Suppress(Equals(questions, 1) + Number(id));
    Update(handle, FormSet(Form(1, Grey(body))));
    // Building and publishing the IFR stay outside the measured time.
    const std::clock_t start = std::clock();
    Load();
    Set(questions, 0);
    for (const ControlRecord& control : Page(1)->controls) {
      EXPECT_EQ(GetControlState(control), GreyedOut);
    }
    return std::clock() - start;
  };
  const auto small = cost(500);
  // Linear growth would cost 16 times as much; the factor of 4 leaves room for noise.
  EXPECT_LT(cost(8000), small * 16 * 4) << "a quadratic cost would be 256 times as high";
}

}  // namespace
}  // namespace tests
