/*
 * Checks the questions whose options are made at run time: boot and driver order, legacy devices
 * and language. The fixture's lists stand in for the boot manager. Build calls turn a copy of a
 * question into a row with its own options, and SetQuestionNumber on an order variable rearranges
 * the other entries along with the chosen one.
 */
#include "engine/variables/special_options.h"

#include "engine/hii/strings.h"
#include "engine/model/options.h"
#include "platform/text/format.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using tests::Words;
using Q = tests::sample::QuestionId;

enum : uint16_t { kA = 1, kB = 2, kC = 3, kHidden = 4, kM = tests::FakeOptionLists::kMarker };

class SpecialOptionsTest : public tests::ValuesTest {
 protected:
  SpecialOptionsTest() {
    // The hidden option stands before the last one, so positions in the list and among the options
    // shown differ from there on.
    lists->boot = {{kA, true, false}, {kB, true, false}, {kHidden, true, true}, {kC, true, false}};
    lists->driver = lists->boot;
    lists->group = {8, {{5, u"Disk five"}, {6, u"Disk six"}, {7, u"Disk seven"}}};
  }

  // Two groups; the second is the current one.
  static Bytes LegacyOrder(uint16_t first, uint16_t second, uint16_t third) {
    // Each group is a type in two words, a byte length that counts itself, and its devices: 4 for
    // one device, 8 for three. The second group's devices start at byte 14.
    return Words({1, 0, 4, 5, 2, 0, 8, first, second, third});
  }

  // Lists the options in order as text and hexadecimal value, so one comparison covers texts,
  // values and sequence.
  static std::u16string Describe(const ControlRecord& control) {
    std::u16string text;
    for (const Option& option : CollectOneOfOptions(control)) {
      text += platform::WideSPrint(u"%s=%x;", GetHiiString(control.handle, option.text).value(),
                                   option.value);
    }
    return text;
  }
};

TEST_F(SpecialOptionsTest, ChoosingAnEntryMovesTheOthers) {
  // Choosing an entry from another place swaps the two: C at place 0 turns A, B, C into C, B, A.
  // Disabling a place moves the later entries up and puts the marker last, while a hidden entry
  // keeps its place: A, hidden, B, C becomes B, hidden, C, marker. An entry that is not yet in the
  // order replaces the one it is chosen over.
  const struct {
    Bytes before;
    size_t place;
    uint16_t choice;
    Bytes after;
  } cases[] = {
      {Words({kA, kB, kC, kHidden}), 0, kC, Words({kC, kB, kA, kHidden})},
      {Words({kA, kB, kC, kHidden}), 1, kB, Words({kA, kB, kC, kHidden})},
      {Words({kA, kB, kC, kHidden}), 0, kM, Words({kB, kC, kM, kHidden})},
      {Words({kA, kHidden, kB, kC}), 0, kM, Words({kB, kHidden, kC, kM})},
      {Words({kA, kB, kM, kM}), 2, kA, Words({kB, kA, kM, kM})},
      {Words({kA, kB, kM, kM}), 3, kC, Words({kA, kB, kC, kM})},
      {Words({kA, kB, kM, kM}), 0, kC, Words({kC, kB, kM, kM})},
      {Words({kM, kA, kB, kC}), 0, kB, Words({kM, kA, kB, kC})},
      {Words({kA, kB}), 0, kM, Words({kB, kM})},  // Shorter than the list.
  };
  for (const auto order : {EngineVariable::BootOrder, EngineVariable::DriverOrder}) {
    for (const auto& c : cases) {
      (*WorkingCache())[order] = c.before;
      // Entries are two bytes wide, so place 2 is offset 4.
      EXPECT_EQ(SetQuestionNumber(order, 2 * c.place, 2, c.choice), EFI_SUCCESS);
      EXPECT_EQ(Cached(order), c.after) << "case " << &c - cases;
    }
    // Relies on the last case, which leaves two entries: offset 4 is the first one behind them. A
    // longer case added at the end would make this offset valid.
    EXPECT_EQ(SetQuestionNumber(order, 4, 2, kA), EFI_INVALID_PARAMETER);
  }
}

TEST_F(SpecialOptionsTest, LegacyDevicesMoveWithinTheirGroup) {
  constexpr EngineVariable kOrder = EngineVariable::LegacyDevOrder;
  (*WorkingCache())[kOrder] = LegacyOrder(5, 6, 7);
  ControlRecord row = Question(Q::FirstBoot);
  BuildLegacyDeviceOptions(row, 0);
  EXPECT_EQ(Describe(row), u"Disk five=5;Disk six=6;Disk seven=7;Disabled=ffff;");

  // Building the row has set its offset to the group's first device. 7 stood last and trades
  // places with 5.
  SetQuestionNumber(kOrder, row.offset, 2, 7);
  EXPECT_EQ(Cached(kOrder), LegacyOrder(7, 6, 5));
  SetQuestionNumber(kOrder, row.offset, 2, kM);
  EXPECT_EQ(Cached(kOrder), LegacyOrder(6, 5, kM));
  // Byte 6 is the only device of the first group, which is not the current one.
  EXPECT_EQ(SetQuestionNumber(kOrder, 6, 2, 6), EFI_INVALID_PARAMETER) << "another group's place";

  // The group now holds 6, 5 and the marker. A row without an enabled neighbour on the asked side
  // gets its own device back: 6 before the first, 5 before the marker. A disabled row gets the
  // marker.
  EXPECT_EQ(GetNeighbourLegacyDevice(row, Neighbour::Previous), 6);
  EXPECT_EQ(GetNeighbourLegacyDevice(row, Neighbour::Next), 5);
  row.offset += 2;
  EXPECT_EQ(GetNeighbourLegacyDevice(row, Neighbour::Previous), 6);
  EXPECT_EQ(GetNeighbourLegacyDevice(row, Neighbour::Next), 5);
  row.offset += 2;
  EXPECT_EQ(GetNeighbourLegacyDevice(row, Neighbour::Previous), kM);
}

TEST_F(SpecialOptionsTest, BootRowsListVisibleOptionsAndShareTheirStrings) {
  ControlRecord first = Question(Q::FirstBoot);
  ControlRecord second = first;
  BuildBootOptionOptions(first, 0);
  BuildBootOptionOptions(second, 1);
  EXPECT_EQ(Describe(first), u"Option 1=1;Option 2=2;Option 3=3;Disabled=ffff;");
  // Equal options mean equal string ids, so the second row reuses the strings made for the first.
  EXPECT_EQ(CollectOneOfOptions(first)[2], CollectOneOfOptions(second)[2]);
  EXPECT_EQ(Describe(Question(Q::FirstBoot)), u"None=0;") << "the template stays as it was";

  // An option is deleted after an edit: the old rows keep their texts.
  State().value_changed = true;
  lists->boot.erase(lists->boot.begin());
  // Rebuilding must not rewrite strings in place, because the first row still refers to them.
  BuildBootOptionOptions(second, 0);
  EXPECT_EQ(Describe(second), u"Option 2=2;Option 3=3;Disabled=ffff;");
  EXPECT_EQ(Describe(first), u"Option 1=1;Option 2=2;Option 3=3;Disabled=ffff;");
}

TEST_F(SpecialOptionsTest, TheCurrentPositionCountsHiddenOptionsAndMarksItsOwnAsDefault) {
  // The list holds A, B, the hidden one and C; the options shown are A, B, C and Disabled.
  const std::pair<size_t, std::vector<uint8_t>> cases[] = {
      {0, {0x11, 0x01, 0x01, 0x01}},
      {3, {0x01, 0x01, 0x11, 0x01}},
      {2, {0x01, 0x01, 0x01, 0x01}},
  };
  for (const auto& [current, expected] : cases) {
    ControlRecord control = Question(Q::FirstBoot);
    BuildBootOptionOptions(control, current);
    std::vector<uint8_t> flags;
    for (const Opcode option : control.opcode().Children()) {
      // The row's opcode may have other children too, which carry no option flags.
      if (option.code() == IfrOp::OneOfOption)
        flags.push_back(option.As<EFI_IFR_ONE_OF_OPTION>().Flags);
    }
    EXPECT_EQ(flags, expected) << current;
  }
}

TEST_F(SpecialOptionsTest, LanguageRowMovesIntoTheDriversOwnStrings) {
  ControlRecord row = Question(Q::Language);
  BuildLanguageOptions(row);
  // A row has one handle for all its strings, so prompt and help have to be available there as
  // well, not just the new option texts.
  EXPECT_EQ(row.handle, State().hii_handle);
  // The values are positions in PlatformLangCodes, which the fixture plants as en-US, fr-FR,
  // de-DE.
  EXPECT_EQ(Describe(row), u"English=0;Français=1;Deutsch=2;");
  EXPECT_EQ(GetHiiString(row.handle, row.prompt), u"Language");
  EXPECT_EQ(GetHiiString(row.handle, row.help), u"The language of setup.");
}

}  // namespace
}  // namespace engine
