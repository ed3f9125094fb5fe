/*
 * Publishes form packages built from IFR opcodes, loads them and checks the pages, controls,
 * variables, defaults and links that come out. Packages are published before Load; one changed
 * later goes through Update and is taken up by ApplyPackageNotifications. The main page comes
 * first and the forms follow in the order of publishing, which explains the page numbers expected
 * here. The last tests feed in too many stores and damaged packages, and check what survives.
 */
#include <random>

#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_editing.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/hii_packages.h"
#include "engine/model/loader.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/device_path.h"
#include "tests/engine/form_model_fixture.h"

namespace tests {
namespace {

using namespace engine;   // NOLINT(google-build-using-namespace)
using namespace ifr_ops;  // NOLINT(google-build-using-namespace)

std::vector<ControlType> TypesOf(const PageRecord& page) {
  std::vector<ControlType> types;
  for (const ControlRecord& control : page.controls) types.push_back(control.type);
  return types;
}

// Every kind of statement, with a check, options, a default and a link.
Ifr VariedBody() {
  return Op(Subtitle, U16(2), U16(0), U8(0)) + Op(Text, U16(2), U16(3), U16(4)) +
         Op(SuppressIf)(Equals(1, 1) + Question(OneOf, {2, 2}, U8(0))(OneOfOption(1, 0x10))) +
         Number(1)(Op(InconsistentIf, U16(3))(Op(This)) + Op(Default, U16(0), U8(0), U8(5))) +
         Question(Checkbox, {3, 3}, U8(1)) +
         Question(Checkbox, {4, 4},
                  U8(0))(Op(IfrOp::Guid, ::Guid{"7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"})) +
         Question(String, {5, 8}, U8(1), U8(4), U8(0)) +
         Question(Password, {6, 16}, U16(3), U16(5)) +
         Question(OrderedList, {7, 26}, U8(3), U8(0))(OneOfOption(1)) +
         Question(Date, {8, 30}, U8(0)) + Question(Time, {9, 0}, U8(0x10)) +
         Question(Action, {10, 0xFFFF}) + Op(ResetButton, U16(2), U16(3), U16(0)) + Goto(1);
}

using ParserTest = FormModelTest;

TEST_F(ParserTest, EachStatementBecomesAControlOfItsTypeWithItsOwnKey) {
  const auto page = LoadForm(VariedBody() + Op(ModalTag) + Op(Locked) + Number(40));
  using T = ControlType;
  // SuppressIf gets no control of its own, while InconsistentIf does. ModalTag and Locked each
  // leave one of type None, so the last index is 17.
  EXPECT_EQ(
      TypesOf(*page),
      (std::vector{T::Subtitle, T::Text, T::OneOf, T::Numeric, T::InconsistencyCheck, T::Checkbox,
                   T::MarkedCheckbox, T::String, T::Password, T::OrderedList, T::Date, T::Time,
                   T::Action, T::ResetButton, T::Submenu, T::None, T::None, T::Numeric}));
  for (size_t i = 1; i < page->controls.size(); ++i) {
    // Strictly rising keys also mean that no two controls of the page share one.
    EXPECT_GT(page->controls[i].key, page->controls[i - 1].key);
  }
  EXPECT_TRUE(IsPageModal(1));
  // Locked holds only for what follows it: question 1 stands before it and question 40 after.
  EXPECT_FALSE(Control(1).flags.read_only);
  EXPECT_TRUE(Control(40).flags.read_only);
  EXPECT_EQ(page->controls[1].prompt, 2);
  EXPECT_EQ(page->controls[1].help, 3);
  // The prompt of a plain text is found in its record; asked of its opcode, the result is 0.
  EXPECT_EQ(GetPromptStringId(page->controls[1].opcode()), 0);
  EXPECT_FALSE(page->controls[4].opcode());
  EXPECT_EQ(page->controls[4].condition().code(), InconsistentIf);
  EXPECT_EQ(*FindControlByQuestionId(1, 3), 5);
  EXPECT_EQ(GetFormChildPage(1, 18).status(), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetFormChildPage(kMainPage, 0).status(), EFI_NOT_FOUND);
  EXPECT_EQ(GetPageRecord(2).status(), EFI_INVALID_PARAMETER);
}

TEST_F(ParserTest, QuestionsTellTheirLimitsWidthsAndRefreshPeriods) {
  const uint8_t all_flags = 0x01 | 0x04 | 0x10;
  LoadForm(VariedBody() +
           Question(Numeric, {20, 40, 1, all_flags}, U8(0x12), 70000U, 90000U, 500U) +
           Number(21)(Op(Refresh, U8(10))) + Number(22)(Op(Refresh, U8(60))) +
           Op(SuppressIf)(Equals(1, 11) + Question(Action, {23, 0})) +
           Op(SuppressIf)(Op(True) + Equals(1, 11) + Op(And) + Question(Action, {25, 0})) +
           Op(SuppressIf)(Equals(1, 12) + Question(Action, {26, 0})) +
           Question(OrderedList, {24, 50}, U8(3),
                    U8(0))(Op(IfrOp::OneOfOption, U16(2), U8(0), U8(1), U16(300))));

  const ControlRecord wide = Control(20);
  // These limits do not fit in 16 bits, so reading them from narrower fields would give other
  // numbers.
  EXPECT_EQ(GetQuestionMinimum(wide.opcode()), 70000);
  EXPECT_EQ(GetQuestionMaximum(wide.opcode()), 90000);
  EXPECT_EQ(GetQuestionStep(wide.opcode()), 500);
  EXPECT_EQ(GetNumberFormat(wide.opcode()), NumberFormat::Unsigned);
  EXPECT_TRUE(wide.flags.read_only && wide.flags.callback && wide.flags.reset_required);
  // For a password the minimum is its shortest length, here 3 characters.
  EXPECT_EQ(GetQuestionMinimum(Control(6).opcode()), 3);
  // Three entries give a value size of 3, yet each 16-bit option takes two bytes in storage, hence
  // the width of 6 below.
  EXPECT_EQ(GetControlValueSize(Control(24)), 3);

  // Texts take two bytes for each character of their maximum length: 4 make 8 bytes, 5 make 10.
  for (const auto& [id, width] : {std::pair{20, 4}, {5, 8}, {6, 10}, {8, 4}, {9, 3}, {24, 6}}) {
    EXPECT_EQ(GetStorageWidth(Control(id)), width) << id;
  }
  // Five ticks make a second: a refresh of 10 seconds gives 50, and 60 seconds would give 300 but
  // stops at 255. An action suppressed while question 1 equals 11 gets a period of 1, also when
  // that condition is joined with True; with 12 it gets none.
  for (const auto& [id, ticks] :
       {std::pair{8, 0}, {9, 5}, {10, 0}, {21, 50}, {22, 255}, {23, 1}, {25, 1}, {26, 0}}) {
    EXPECT_EQ(Control(id).flags.refresh_period, ticks) << id;
  }
}

TEST_F(ParserTest, DefaultsComeFromFlagsOptionsAndDefaultOpcodes) {
  const auto given = [](int store, uint8_t type, auto... value) {
    return Op(Default, U16(store), type, value...);
  };
  // This type carries no value itself; the Value opcode in its scope supplies the expression.
  const Ifr computed = given(0, EFI_IFR_TYPE_OTHER);
  const Ifr five = Op(Uint8, U8(5));
  // Option flags 0x10 and 0x20 mark the standard and the manufacturing default, so option 4 is
  // neither although it comes first.
  LoadForm(
      Question(OneOf, {1, 1}, U8(0))(OneOfOption(4) + OneOfOption(5, 0x10) + OneOfOption(6, 0x20)) +
      Question(Checkbox, {2, 2}, U8(2)) +
      Question(Numeric, {3, 4},
               U8(1))(given(0, 0, U8(9)) + given(1, 0, U8(8)) + given(0x20, 1, U16(0x102))) +
      Question(String, {4, 8}, U8(0), U8(3), U8(0))(given(0, 7, TextId(u"12"))) +
      Question(OrderedList, {5, 20}, U8(2), U8(0))(OneOfOption(1) + given(0, 11, U8(2), U8(1))) +
      Number(6)(computed(Op(Value)(five))) + Number(7)(computed(Op(Value)(five + five + Op(Add)))) +
      Question(String, {8, 30}, U8(0), U8(3), U8(0)));

  // Numbers are widened to the question's size, low byte first: 9 becomes {9, 0}. For
  // manufacturing, 0x102 from store 0x20 becomes {2, 1} and goes ahead of the 8 from store 1. The
  // text of question 4 is padded to three characters. Question 8 has no default, which gives empty
  // bytes and not zeros.
  const struct {
    uint16_t id;
    Bytes standard, manufacturing;
  } cases[] = {{1, {5}, {6}},       {2, {0}, {1}},
               {3, {9, 0}, {2, 1}}, {4, {'1', 0, '2', 0, 0, 0}, Bytes(6)},
               {5, {2, 1}, {0, 0}}, {6, {5}, {0}},
               {8, {}, {}}};
  for (const auto& [id, standard, manufacturing] : cases) {
    EXPECT_EQ(GetDefaultValue(Control(id), DefaultKind::Standard), standard) << id;
    EXPECT_EQ(GetDefaultValue(Control(id), DefaultKind::Manufacturing), manufacturing) << id;
  }
  // All three stay on record, including the 8 that neither kind returned.
  ASSERT_EQ(Control(3).defaults.size(), 3);
  EXPECT_EQ(Control(3).defaults[1].store_id, 1);
  EXPECT_EQ(Control(3).defaults[1].value, (Bytes{8, 0}));
  // A lone constant is taken as a plain default, while 5 + 5 stays marked as an expression.
  EXPECT_FALSE(Control(6).flags.default_from_expression);
  EXPECT_TRUE(Control(7).flags.default_from_expression);
}

TEST_F(ParserTest, VarstoresFindTheirRecordsOrGetNewOnes) {
  const VariableRecord count = *GetVariableRecord(EngineVariable::DynamicPageCount);
  // In a name/value store a question gives the string id of its name where others give an offset.
  const auto named = [](uint16_t id, std::u16string_view name) {
    return Question(Numeric, {id, TextId(name), 3}, U8(1));
  };
  // Stores 2 and 3 share a GUID, and store 4 names a variable that the engine already keeps.
  const Ifr stores = BufferVarstore(2, kOtherGuid, "Block") +
                     Op(VarstoreNameValue, U16(3), kOtherGuid) +
                     EfiVarstore(4, count.guid, "DynamicPageCount", 8);
  const Ifr form =
      Form(1, Number(1, 0) + Number(2, 2) + named(3, u"az") + named(4, u"12") + Number(5, 4));
  EFI_HII_HANDLE first = Publish(FormSet(stores + form));
  Publish(FormSet(stores + form));
  Load();
  const auto record = [](uint16_t id) { return *GetVariableRecord(Control(id).variable); };

  EXPECT_EQ(record(1).name, u"Setup");
  EXPECT_EQ(record(1).guid, kSampleGuid);
  EXPECT_EQ(record(1).attributes, 7);
  EXPECT_EQ(record(2).name, u"Block") << "a name/value store with the same GUID leaves it alone";
  EXPECT_EQ(record(2).handle, first);
  EXPECT_FALSE(record(2).flags.name_value);
  EXPECT_EQ(record(3).name, u"az");
  EXPECT_EQ(record(4).name, u"12");
  // Each name is a variable of its own, with the 16-bit answer at offset 0.
  EXPECT_EQ(record(4).size, 2);
  EXPECT_EQ(Control(4).offset, 0);
  EXPECT_EQ(Control(5).variable, EngineVariable::DynamicPageCount);
  EXPECT_TRUE(record(5).flags.no_write);
  for (const uint16_t id : {2, 3, 4}) {
    EXPECT_NE(Control(id, 2).variable, Control(id).variable) << "each driver has its own stores";
  }

  // Loading the same package again must find the earlier records, or each update would add more.
  const size_t variables = VariableCount();
  Update(first, FormSet(stores + form));
  ApplyPackageNotifications();
  EXPECT_EQ(VariableCount(), variables);
  EXPECT_EQ(record(4).name, u"12");
}

TEST_F(ParserTest, QuestionsWithoutStorageKeepTheirAnswersApartFromAllVariables) {
  // Three ways to have no variable: store 77 is not declared, offset 0xFFFF in store 0 names no
  // place, and flag 0x10 keeps the time out of variable storage.
  LoadForm(Number(1, 77) + Question(Numeric, {2, 0xFFFF, 0}, U8(1)) +
           Question(Time, {3, 0}, U8(0x10)));
  const std::pair<uint16_t, uint64_t> answers[] = {{1, 0x11}, {2, 0x2222}, {3, 0x333333}};
  // All are set before the first is read back, so answers that overlapped would show.
  for (const auto& [id, value] : answers) Set(id, value);
  for (const auto& [id, value] : answers) EXPECT_EQ(Get(id), value);
  for (size_t i = 0; i < VariableCount(); ++i) {
    if (VariableAt(i) == EngineVariable::Scratch ||
        VariableAt(i) == EngineVariable::DynamicPageCount)
      continue;
    EXPECT_TRUE(WorkingCache()->Get(VariableAt(i)).empty()) << i;
  }
}

TEST_F(ParserTest, LinksMakeParentsAndNeverACircle) {
  // Form 99 does not exist, and the links hold circles: 10 with 20, 20 with itself, and 40 with
  // 50.
  Publish(FormSet(Form(10, Goto(20) + Goto(99)) + Form(20, Goto(10) + Goto(20) + Goto(30)) +
                  Form(30) + Form(40, Goto(50)) + Form(50, Goto(40)) + Form(60)));
  Selection().designated_parent_page = 3;
  Load();
  std::vector<PageIndex> parents;
  for (const auto& page : AllPages()) parents.push_back(page->parent);
  // Forms 10 to 60 are pages 1 to 6. Pages 1 and 6 take the designated parent 3, while forms 20
  // and 30 go under the form that links to them. Forms 40 and 50 link only to each other, so 40 is
  // put under page 1 and 50 under 40.
  EXPECT_EQ(parents, (std::vector<PageIndex>{0, 3, 1, 2, 1, 4, 3}));
  EXPECT_EQ(Page(1)->controls[0].destination_page, 2);
  // A link whose form is missing leads to the main page.
  EXPECT_EQ(Page(1)->controls[1].destination_page, kMainPage);
  EXPECT_TRUE(Page(1)->flags.driver_page && Page(1)->flags.not_top_level);
  EXPECT_EQ(Page(1)->title, TextId(u"Title")) << "a root form takes its form set's title";
  EXPECT_EQ(Page(2)->title, TextId(u"Help"));
  EXPECT_FALSE(Page(2)->flags.driver_page);
  EXPECT_EQ(Page(kMainPage)->controls.back().destination_page, 1);
}

TEST_F(ParserTest, LinksReachOtherFormSets) {
  const auto link = [](uint16_t id, auto... target) {
    return Question(IfrOp::Ref, {id, 0xFFFF, 0}, target...);
  };
  // This link names no target itself; its default value does, with the question before the form:
  // question 9 on form 2.
  const Ifr by_value =
      link(4)(Op(Default, U16(0), EFI_IFR_TYPE_REF, U16(9), U16(2), kOtherGuid, U16(0)));
  Publish(
      FormSet(Form(1, link(1, U16(2), U16(9), kOtherGuid) + link(2, U16(77), U16(0), kOtherGuid) +
                          link(3, U16(2), U16(0), ::Guid(), TextId(u"az")) + by_value)));
  Publish(FormSet(Form(1) + Form(2, Number(9) + link(1, U16(1), U16(0), kSampleGuid)), kOtherGuid));
  Load();
  // The first form set is page 1 and the other has pages 2 and 3, so the latter's form 2 is page
  // 3.
  EXPECT_EQ(Control(1).destination_page, 3);
  EXPECT_EQ(Control(1).destination_question, 9);
  EXPECT_EQ(Control(2).destination_page, kMainPage);
  EXPECT_EQ(Control(3).destination_page, 1) << "no driver has that device path";
  EXPECT_EQ(Control(4).destination_page, 3);
  EXPECT_EQ(Control(4).destination_question, 9);
  EXPECT_EQ(Page(3)->parent, 1);
  EXPECT_EQ(Page(1)->parent, kMainPage) << "the link back does not close a circle";
}

TEST_F(ParserTest, ADevicePathPicksOneOfTwoDevicesWithTheSameFormSet) {
  const auto path = AppendDevicePathNode(platform::DevicePath(),
                                         {DeviceNodeKind::HardwareVendor, BytesOf(kOtherGuid)});
  const auto device = InstalledProtocol::Install(nullptr, path.get());
  // Only the id matters at first; its text becomes the real path once the card is published on the
  // device.
  const uint16_t path_id = TextId(u"az");
  const Ifr link = Question(IfrOp::Ref, {1, 0xFFFF, 0}, U16(1), U16(0), kOtherGuid, path_id);
  const Ifr condition = Op(IfrOp::Uint8, U8(9)) + Op(IfrOp::QuestionRef3, path_id) +
                        Op(IfrOp::Uint8, U8(5)) + Op(IfrOp::Equal);
  EFI_HII_HANDLE own = Publish(FormSet(Form(1, link + Op(SuppressIf)(condition + Number(2)))));
  const Ifr card =
      FormSet(BufferVarstore(2, kOtherGuid, "Card") + Form(1, Number(9, 2)), kOtherGuid);
  // The same form set without the device comes first, as page 2, so matching by GUID alone would
  // pick the wrong one.
  Publish(card);
  // Has to come before Load, so that the link finds the finished path text.
  SetHiiString(own, path_id, "en-US", *GetHandleDevicePathText(Publish(card, device->handle())));
  Load();

  EXPECT_EQ(Control(1).destination_page, 3);
  Set(9, 5, 2);
  // Question 9 is now 5 on page 2 and 4 on page 3, so a normal state shows that the condition
  // reads page 3.
  Set(9, 4, 3);
  EXPECT_EQ(GetControlState(Control(2)), ControlState::Normal);
  Set(9, 5, 3);
  EXPECT_EQ(GetControlState(Control(2)), ControlState::Suppressed);
}

TEST_F(ParserTest, PassingTheVariableLimitIsReportedAndCostsNothing) {
  Ifr stores;
  for (int id = 2; id < 300; ++id) stores += EfiVarstore(id, kOtherGuid, "V" + std::to_string(id));
  Publish(FormSet(stores + Form(1, Number(1, 299))));
  Load();
  // One box covers the whole load, not one for each store past the limit.
  EXPECT_EQ(boxes(), std::vector<std::u16string>{
                         u" Unrecoverable Error: Reached Quarn Maximum supported variables"});
  // The question uses the store declared last, which still gets its record.
  EXPECT_EQ(GetVariableRecord(Control(1).variable)->name, u"V299");
}

TEST_F(ParserTest, ABadPackageCostsOnlyItsOwnFormSet) {
  Ifr truncated = FormSet(Form(1, Number(1)));
  truncated.bytes.resize(truncated.bytes.size() - 7);
  Ifr nested = Number(1);
  // Each scope is well formed by itself; it is the depth of 1000 that gets the form set refused.
  for (int i = 0; i < 1000; ++i) nested = Op(GrayOutIf)(Op(True) + nested);
  // Faults of different kinds: a cut end, an opcode of length 0, an End too many, a numeric
  // without its fields, a form map without methods, deep nesting, the user credential class and a
  // form outside a form set.
  for (const Ifr& bad : {
           truncated,
           FormSet(Form(1, Ifr{{Raw(Text), 0}})),
           FormSet(Form(1, Op(End))),
           FormSet(Form(1, Op(Numeric, U16(2)))),
           FormSet(Form(1, Number(1)) + Op(FormMap, U16(2))(Number(2))),
           FormSet(Form(1, nested)),
           FormSet(Form(1), kSampleGuid, kUserCredentialFormSetGuid),
           Form(1),
       }) {
    Publish(bad);
  }
  EFI_HII_HANDLE good = Publish(FormSet(Form(1, Number(1)), kOtherGuid));
  Load();
  // Only the main page and the good form remain; even the sound form ahead of the bad form map is
  // gone.
  ASSERT_EQ(PageCount(), 2);
  EXPECT_EQ(Page(1)->handle, good);
  EXPECT_EQ(VariableCount(), kFixedVariableCount + 2);
}

TEST_F(ParserTest, DamagedPackagesAreSafeToLoadAndEvaluate) {
  const Ifr intact = FormSet(Form(1, VariedBody()) + Form(2, Goto(1)));
  EFI_HII_HANDLE handle = Publish(intact);
  Load();
  std::minstd_rand random(1);  // NOLINT(cert-msc51-cpp): the same cases on every run.
  size_t accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    // Each round starts from the intact package, so damage does not pile up, and the first 40
    // bytes are left as they are.
    Ifr damaged = intact;
    for (int i = 0; i < 3; ++i)
      damaged.bytes[40 + random() % (damaged.bytes.size() - 40)] = random() % 160;
    Update(handle, damaged);
    ApplyPackageNotifications();
    for (const auto& page : AllPages()) {
      accepted += page->InUse() ? 1 : 0;
      for (ControlRecord control : page->controls) {
        ASSERT_LT(IndexOf(control.variable), VariableCount());
        const ControlState state = GetControlState(control);
        GetOptionList(control);
        GetDefaultValue(control, DefaultKind::Standard);
        SetControlPrompt(control, 1);
        // Listing options, finding a default and setting a prompt must leave the control's state
        // as it was.
        ASSERT_EQ(GetControlState(control), state);
      }
    }
  }
  // Without this floor, rounds that yield no pages would pass with nothing checked.
  EXPECT_GT(accepted, 500);
}

}  // namespace
}  // namespace tests
