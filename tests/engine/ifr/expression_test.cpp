/*
 * Evaluates IFR expressions through forms that are published, loaded and given answers, and
 * compares the outcome as text. Each expression of the large table becomes the condition of a
 * control, from which it is evaluated after loading. Two further tests cover a text that outgrows
 * its limit and the expressions with which a question of a standard form map reads and writes its
 * value.
 */
#include "engine/ifr/expression.h"

#include "engine/model/control_state.h"
#include "platform/text/strings.h"
#include "tests/engine/form_model_fixture.h"

namespace tests {
namespace {

using engine::ExprValue;
using namespace ifr_ops;  // NOLINT(google-build-using-namespace)

Ifr N(uint64_t value) { return Op(Uint64, value); }
Ifr S(std::u16string_view text) { return Op(StringRef1, TextId(text)); }

// Puts type, value and failure into one comparable string. The mask drops the error bit of a
// status, so EFI_NOT_FOUND reads "fails 14"; numbers are shown signed, so 2 minus 5 reads -3.
std::string Describe(const Result<ExprValue>& value) {
  if (!value) return "fails " + std::to_string(value.status() & 0xFF);
  if (value->type == ExprValue::Type::Boolean) return value->IsTrue() ? "true" : "false";
  if (value->text) return '"' + platform::ToAscii(*value->text) + '"';
  return value->IsNumber() ? std::to_string(static_cast<int64_t>(value->number)) : "undefined";
}

std::string Fails(EFI_STATUS status) { return Describe(Error(status)); }

using ExpressionTest = FormModelTest;

TEST_F(ExpressionTest, OperatorsGiveTheirResults) {
  // Some operands test the width of the arithmetic: question 0x10002 must not be cut to 2, 6 *
  // 0x100000007 gives 42 from the low 32 bits, and 0x100000000 is refused as a divisor because its
  // low 32 bits are zero.
  const std::pair<Ifr, std::string> cases[] = {
      {Equals(1, 3), "true"},
      {Equals(2, 3), "false"},
      {Equals(99, 0), Fails(EFI_NOT_FOUND)},
      {Op(EqIdId, U16(1), U16(2)), "false"},
      {Op(EqIdValList, U16(2), U16(2), U16(1), U16(7)), "true"},
      {Op(EqIdValList, U16(2), U16(1), U16(1), U16(7)), "false"},
      {Op(EqIdValList, U16(2), U16(9999), U16(1)), "false"},
      {Op(This), "3"},
      {N(2) + Op(QuestionRef2), "7"},
      {N(0x10002) + Op(QuestionRef2), Fails(EFI_NOT_FOUND)},
      {N(1) + Op(QuestionRef3), "3"},
      {N(1) + Op(QuestionRef3, U16(0), kOtherGuid), "42"},
      {N(1) + Op(QuestionRef3, U16(999)) + Op(Not), "undefined"},
      {Op(True) + Op(False) + Op(Or) + Op(True) + Op(And) + Op(Not), "false"},
      {N(1) + Op(Not), Fails(EFI_INVALID_PARAMETER)},
      {Op(True) + N(1) + N(2) + Op(Conditional), "1"},
      {Op(False) + N(1) + N(2) + Op(Conditional), "2"},
      {Op(Uint8, U8(2)) + Op(Uint16, U16(5)) + Op(Subtract), "-3"},
      {N(6) + N(0x100000007) + Op(Multiply), "42"},
      {N(17) + Op(Dup) + Op(Add) + N(5) + Op(Divide), "6"},
      {N(17) + N(5) + Op(Modulo), "2"},
      {N(1) + N(0x100000000) + Op(Divide), Fails(EFI_INVALID_PARAMETER)},
      {Op(One) + N(68) + Op(ShiftLeft) + N(3) + Op(BitwiseOr) + N(18) + Op(BitwiseAnd), "18"},
      {Op(Zero) + Op(BitwiseNot) + N(60) + Op(ShiftRight), "15"},
      {Op(Ones) + Op(Zero) + Op(GreaterThan), "true"},
      {N(2) + N(2) + Op(LessThan), "false"},
      {N(2) + N(2) + Op(LessEqual), "true"},
      {N(1) + N(2) + Op(GreaterEqual), "false"},
      {N(1) + S(u"12") + Op(NotEqual), Fails(EFI_INVALID_PARAMETER)},
      {S(u"True") + S(u"true") + Op(LessThan), "true"},
      {S(u"True") + Op(ToLower) + S(u"true") + Op(Equal), "true"},
      {Op(Version), "561"},
      {S(u"az") + Op(ToUpper) + S(u"12") + Op(Catenate), "\"AZ12\""},
      {S(u"A*C") + S(u"a,bb,c") + Op(Match), "true"},
      {N(255) + Op(ToString, U8(0)), "\"255\""},
      {N(255) + Op(ToString, U8(2)), "\"ff\""},
      {N(255) + Op(ToString, U8(4)), Fails(EFI_UNSUPPORTED)},
      {Op(True) + Op(ToString, U8(0)), "\"True\""},
      {S(u"12") + Op(ToUint), "12"},
      {S(u"0x1f") + Op(ToUint), "31"},
      {S(u"true") + Op(ToBoolean), "true"},
      {S(u"True") + Op(ToBoolean), "undefined"},
      {S(u"a,bb,c") + Op(Length), "6"},
      {S(u"a,bb,c") + N(2) + N(99) + Op(Mid), "\"bb,c\""},
      {S(u"a,bb,c") + N(6) + N(1) + Op(Mid), "\"\""},
      {S(u"a,bb,c") + S(u",") + N(2) + Op(Find, U8(0)), "4"},
      {S(u"True") + S(u"true") + N(0) + Op(Find, U8(0)), "-1"},
      {S(u"True") + S(u"true") + N(0) + Op(Find, U8(1)), "0"},
      {S(u"a,bb,c") + S(u",") + N(1) + Op(Token), "\"bb\""},
      {S(u"a,bb,c") + S(u",") + N(2) + Op(Token), "\"c\""},
      {S(u"a,bb,c") + S(u",") + Op(Ones) + Op(Token), "\"\""},
      {S(u"a,bb,c") + S(u"az") + N(1) + Op(Span, U8(0)), "2"},
      {S(u"a,bb,c") + S(u"az") + N(2) + Op(Span, U8(1)), "4"},
      {N(999) + Op(StringRef2), "\"\""},
      {Op(StringRef1, U16(999)) + S(u"12") + Op(Catenate), Fails(EFI_NOT_FOUND)},
      {N(5) + Op(RuleRef, U8(1)) + Op(Add), "12"},
      {Op(RuleRef, U8(2)), Fails(EFI_OUT_OF_RESOURCES)},
      {N(1) + N(2), Fails(EFI_INVALID_PARAMETER)},
      {Op(Add), Fails(EFI_ACCESS_DENIED)},
  };
  // The rules share their ids with the questions, and the second refers to itself.
  Ifr body = Op(Rule, U8(1))(Op(QuestionRef1, U16(2))) + Op(Rule, U8(2))(Op(RuleRef, U8(2)));
  // Rule 1 reads this question's answer, 7, so 5 plus the rule gives 12.
  body += Number(2);
  // Each case guards its own question numbered 1, which is why This gives 3, the answer set below.
  for (const auto& [expression, expected] : cases) body += Op(SuppressIf)(expression + Number(1));
  Publish(FormSet(Form(1, body)));
  Publish(FormSet(Form(1, Number(1)), kOtherGuid));
  Load();
  Set(1, 3);
  Set(2, 7);
  // Page 2 is the other form set, whose question 1 holds 42 while the one on page 1 holds 3.
  Set(1, 42, 2);

  // Skips the two rules and question 2; from there controls and cases run in step.
  auto control = Page(1)->controls.begin() + 3;
  for (const auto& [expression, expected] : cases) {
    EXPECT_EQ(Describe(EvaluateExpression(*control, control->condition())), expected)
        << testing::PrintToString(expression.bytes);
    ++control;
  }
  // Texts made while evaluating, such as AZ12, must not be added to the string database.
  EXPECT_EQ(firmware_.calls().Count(host::Call::NewString), 0);
}

TEST_F(ExpressionTest, ATextThatKeepsDoublingIsRefused) {
  Ifr doubling = S(u"12");
  // Forty doublings of two characters would make 2^41 of them, so the evaluator has to refuse
  // before it builds the text.
  for (int i = 0; i < 40; ++i) doubling += Op(Dup) + Op(Catenate);
  LoadForm(Op(SuppressIf)(doubling + Number(1)));
  EXPECT_EQ(EvaluateExpression(Control(1), Control(1).condition()).status(), EFI_OUT_OF_RESOURCES);
}

TEST_F(ExpressionTest, QuestionsOfAStandardFormMapRunTheirReadAndWriteExpressions) {
  const auto place = [](IfrOp code, int offset) { return Op(code, U16(1), U16(offset), U8(0)); };
  // The map's pairs are 1 to 10 and 10 to 20, applied to the byte at offset 2.
  const Ifr read = Op(Read) + place(IfrOp::Get, 2)(Op(Map)(N(1) + N(10) + N(10) + N(20)));
  // Stores the question's value plus 1 at offset 3.
  const Ifr write = Op(Write) + Op(This)(N(1) + Op(Add) + place(IfrOp::Set, 3));
  const Ifr map = Op(FormMap, U16(1), U16(7), kOtherGuid, U16(8), kStandardFormMapGuid);
  Publish(FormSet(map(Number(1)(read + write) + Number(2) + Number(3))));
  Load();

  Set(2, 10);
  // Asking for the state runs both expressions: 10 is mapped to 20 for question 1, and 21 goes to
  // question 3.
  GetControlState(Control(1));
  EXPECT_EQ(Get(1), 20);
  EXPECT_EQ(Get(3), 21);

  Set(2, 5);  // No pair of the map matches.
  GetControlState(Control(1));
  // Without a match the earlier value stays instead of turning to zero.
  EXPECT_EQ(Get(1), 20);
}

}  // namespace
}  // namespace tests
