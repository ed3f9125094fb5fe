/*
 * Checks how default values are put together, taken over by pages, and saved and restored as user
 * defaults. InitDefaultCaches builds the standard and manufacturing caches in layers: stored
 * values, then the forms' defaults, then images kept in variables. LoadVariableCache fills the
 * working cache and can reuse what the defaults have just read. Most tests plant variables first
 * and then rebuild the caches, because the fixture has already entered setup by then.
 */
#include "engine/variables/defaults.h"

#include <algorithm>

#include "engine/variables/engine_variables.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/page_defaults.h"
#include "engine/variables/user_defaults.h"
#include "tests/engine/values_fixture.h"
#include "tests/engine/variables/nvar_image.h"
#include "uefi/legacy_bios.h"

namespace engine {
namespace {

using tests::Words;
using Form = tests::sample::FormId;
using Q = tests::sample::QuestionId;
using DefaultsTest = tests::ValuesTest;

constexpr Guid kImageGuid{"4599D26F-1A11-49B8-B91F-858745CFF824"};
constexpr platform::VariableName kUserDefaults{u"UserDefaults",
                                               Guid{"2F6C8B41-5D07-4A93-B1E8-7C94A0D35E62"}};

TEST_F(DefaultsTest, FormDefaultsLieOverTheStoredValues) {
  const EngineVariable block = Question(Q::Mode).variable;
  // Bytes 1 and 4 come from the store, whose bytes count up from 0. The forms lay 2 over byte 0,
  // 500 (F4 01) over bytes 2 and 3, and 7 and 9 over bytes 5 and 6.
  EXPECT_EQ(Copy(StandardDefaults().Get(block).first(7)), (Bytes{2, 1, 0xF4, 0x01, 4, 7, 9}));
  EXPECT_EQ(ManufacturingDefaults().Get(block)[0], 1);
  EXPECT_EQ(Copy(StandardDefaults().Get(Question(Q::Name).variable).first(16)),
            tests::Wide(u"Fresh", 16));
  EXPECT_TRUE(StandardDefaults().Get(EngineVariable::Setup).empty()) << "Loose has no storage";
  EXPECT_EQ(*GetQuestionNumber(block, 0, 1, ValueSource::StandardDefaults), 2);
  // Building the defaults leaves the working value alone.
  EXPECT_EQ(Get(Q::Mode), 0);
}

TEST_F(DefaultsTest, ImagesOverrideTheFormsButNeverThePasswords) {
  const auto& passwords = tests::kPasswordStore;
  Plant(passwords, Bytes(81, 0x11), platform::kStoredVariable);
  Plant({u"StdDefaults", kImageGuid},
        tests::nvar::Join({tests::nvar::Named(u"Block", tests::sample::kFormSetGuid, Bytes{9, 9}),
                           tests::nvar::Named(passwords.name, passwords.vendor, Bytes(81, 0x22))}));
  // The record claims 0xF0 bytes while the image has 11, so it must be ignored, and the
  // manufacturing value checked below is still the form's.
  Plant({u"MfgDefaults", kImageGuid}, Bytes{'N', 'V', 'A', 'R', 0xF0, 0, 0, 0, 0, 0x80, 1});
  Plant(tests::kBootOrder, Words({1, 2}));
  Plant({u"DefaultBootOrder", Guid{"45CF35F6-0D6E-4D04-856A-0370A5B16F53"}}, Words({2, 1}));
  ASSERT_EQ(InitDefaultCaches(), EFI_SUCCESS);

  const EngineVariable block = Question(Q::Mode).variable;
  // The image holds two bytes for this store, so only these are replaced; the form's 500 stays
  // behind them.
  EXPECT_EQ(Copy(StandardDefaults().Get(block).first(4)), (Bytes{9, 9, 0xF4, 0x01}));
  EXPECT_EQ(ManufacturingDefaults().Get(block)[0], 1);
  // The first 80 bytes stay as stored, whatever the image says; only the last byte is taken from
  // it.
  Bytes expected(80, 0x11);
  expected.push_back(0x22);
  EXPECT_EQ(Copy(StandardDefaults().Get(EngineVariable::Passwords)), expected);
  EXPECT_EQ(Copy(StandardDefaults().Get(EngineVariable::BootOrder)), Words({2, 1}));
  EXPECT_TRUE(ManufacturingDefaults().Get(EngineVariable::BootOrder).empty());
}

// Entry reads the defaults and then the answers: the second takes what the first read.
TEST_F(DefaultsTest, SetupEntryAsksEachStoreOnceForTheSameValues) {
  int extracts = 0;
  driver.on_extract = [&] { ++extracts; };
  const EngineVariable block = Question(Q::Mode).variable;
  // An ASSERT in a lambda leaves just the lambda, so the comparisons after the call run even if it
  // fails.
  auto enter = [&] {
    // Without this the stores might be served from values read earlier, and the count would prove
    // nothing.
    FreeVariableCacheMaster();
    ASSERT_EQ(InitDefaultCaches(), EFI_SUCCESS);
    const int by_defaults = extracts;
    ASSERT_EQ(LoadVariableCache(&StandardDefaults()), EFI_SUCCESS);
    EXPECT_EQ(extracts, by_defaults);
  };
  enter();
  const Bytes entered = Cached(block);
  const Bytes passwords = Cached(EngineVariable::Passwords);
  // This load has no fresh reading of the defaults to draw on and goes to storage itself. Equal
  // results show that the shortcut hands over the stored values, not those with defaults laid over
  // them.
  FreeVariableCacheMaster();
  ASSERT_EQ(LoadVariableCache(&StandardDefaults()), EFI_SUCCESS);
  EXPECT_EQ(Cached(block), entered) << "as storage gives it";
  EXPECT_EQ(Cached(EngineVariable::Passwords), passwords);

  // A write in between leaves the values read before it behind.
  FreeVariableCacheMaster();
  ASSERT_EQ(InitDefaultCaches(), EFI_SUCCESS);
  Bytes changed = entered;
  // Any difference will do: it separates the written value from the one read before the write.
  changed[0] ^= 1;
  ASSERT_EQ(WriteEngineVariable(block, changed), EFI_SUCCESS);
  const int before_load = extracts;
  ASSERT_EQ(LoadVariableCache(&StandardDefaults()), EFI_SUCCESS);
  // The store has to be asked again here, as the values read by InitDefaultCaches are out of date.
  EXPECT_GT(extracts, before_load);
  EXPECT_EQ(Cached(block), changed);
}

TEST_F(DefaultsTest, LatePageGetsDefaultsOnlyWhenItsStoreCannotBeRead) {
  const Ref<PageRecord> page = *GetPageRecord(Page(Form::Top));
  // The second argument is the first variable index the call looks at. While the store can be
  // read, the stored value wins and the default of 500 is not used.
  const size_t index = IndexOf(Question(Q::Limit).variable);
  AddPageDefaultsToCaches(*page, index);
  EXPECT_EQ(Get(Q::Limit), 0x0302);

  driver.stores.erase(u"Block");
  // Starting one index later leaves this variable out, so its cached value stays even though its
  // store is gone. The next call includes it and puts in the default.
  AddPageDefaultsToCaches(*page, index + 1);
  EXPECT_EQ(Get(Q::Limit), 0x0302);
  AddPageDefaultsToCaches(*page, index);
  EXPECT_EQ(Get(Q::Limit), 500);
}

TEST_F(DefaultsTest, ResetButtonLoadsConstantsTextsAndExpressionsOfItsPageOnly) {
  // The button's own record selects the page. The checks cover a text, a constant and a value
  // computed by an expression.
  ASSERT_EQ(LoadPageDefaults(Question(Q::Aside), kStandardDefaultId), EFI_SUCCESS);
  EXPECT_EQ(Copy(ByteSpan(Cached(Q::Name)).first(16)), tests::Wide(u"Fresh", 16));
  EXPECT_EQ(Get(Q::Depth), 5);
  EXPECT_EQ(Get(Q::Derived), 6);
}

TEST_F(DefaultsTest, UserDefaultsFollowAVariableToItsNewIndex) {
  Plant(tests::kBootOrder, Words({1, 2}));
  LoadVariableCache();
  Set(Q::Limit, 1234);
  Set(Q::Flag, 1);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  // Saving takes the edits from the working cache and sends nothing to the driver.
  EXPECT_TRUE(driver.routed.empty());

  Plant(tests::kBootOrder, Words({2, 1}));
  const EngineVariable block = Question(Q::Limit).variable;
  const EngineVariable wide = Question(Q::Name).variable;
  // Swapping the records gives both stores a new index, so saved values can find their place only
  // by the variable's identity.
  std::swap(*GetVariableRecord(block), *GetVariableRecord(wide));
  LoadVariableCache();
  RestoreUserDefaults();

  // The index `wide` now stands for the store that holds Limit, at its old offset of 2. The other
  // index has the zeros of the wide store, in that store's size.
  EXPECT_EQ(*GetQuestionNumber(wide, 2, 2), 1234);
  EXPECT_EQ(Cached(block), Bytes(sizeof(tests::sample::Wide)));
  EXPECT_EQ(Get(Q::Flag), 1);
  // The boot order was changed after saving, and restoring leaves the newer one in place.
  EXPECT_EQ(Cached(EngineVariable::BootOrder), Words({2, 1}));
  EXPECT_TRUE(State().reset_required);
}

TEST_F(DefaultsTest, UserDefaultsLeaveTheStateOfTheMachineAlone) {
  SetQuestionNumber(EngineVariable::SystemAccess, 0, 1, 0);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  // Set to another value than at the time of saving, so a restore that touched this variable would
  // bring back 0.
  SetQuestionNumber(EngineVariable::SystemAccess, 0, 1, 1);
  RestoreUserDefaults();
  EXPECT_EQ(Cached(EngineVariable::SystemAccess), Bytes{1});
}

TEST_F(DefaultsTest, UserDefaultsNeitherKeepNorBringBackThePasswords) {
  Bytes record(81, 0x11);
  // The last byte is not part of the passwords. It is saved and comes back as 1 below, while the
  // 80 bytes before it keep their newer content.
  record[80] = 1;
  Plant(tests::kPasswordStore, record, platform::kStoredVariable);
  LoadVariableCache();
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  const Bytes image = Stored(kUserDefaults);
  // Two equal bytes in a row are looked for, as a single 0x11 could appear in the image by chance.
  EXPECT_EQ(std::search_n(image.begin(), image.end(), 2, 0x11), image.end());

  Bytes changed(81, 0x22);
  changed[80] = 2;
  WriteCacheBytes(*WorkingCache(), EngineVariable::Passwords, 0, changed);
  RestoreUserDefaults();
  changed[80] = 1;
  EXPECT_EQ(Cached(EngineVariable::Passwords), changed);
}

TEST_F(DefaultsTest, DamagedUserDefaultsGiveWhatIsWhole) {
  Set(Q::Limit, 1234);
  SaveUserDefaults();
  Bytes image = Stored(kUserDefaults);
  // The last record loses a byte and the count promises more records than exist. The reader has to
  // stop at the end of the image and keep the whole records before it.
  image.pop_back();
  image[3] = 0x7F;  // The record count.
  Plant(kUserDefaults, image, platform::kStoredVariable);
  // Drops the edited value from the cache, so 1234 can come only from the saved image.
  LoadVariableCache();
  RestoreUserDefaults();
  EXPECT_EQ(Get(Q::Limit), 1234);
}

TEST_F(DefaultsTest, ShortPasswordVariableIsLengthened) {
  Plant(tests::kPasswordStore, Bytes(40, 0x11), platform::kStoredVariable);
  // The failure lasts until Restore, and the status of the failed write must reach the caller.
  firmware.calls().FailAlways(host::Call::SetVariable, EFI_WRITE_PROTECTED);
  EXPECT_EQ(RepairPasswordVariable(), EFI_WRITE_PROTECTED);

  firmware.calls().Restore(host::Call::SetVariable);
  ASSERT_EQ(RepairPasswordVariable(), EFI_SUCCESS);
  Bytes expected(40, 0x11);
  // The old bytes stay in front and the added 41 are zero. The standard defaults must take the
  // longer value too.
  expected.resize(81);
  EXPECT_EQ(Stored(tests::kPasswordStore), expected);
  EXPECT_EQ(Copy(StandardDefaults().Get(EngineVariable::Passwords)), expected);
}

// Hands out its own table of four devices. The disk outputs are left untouched, so a caller must
// not read them.
struct FakeLegacyBios : EFI_LEGACY_BIOS_PROTOCOL {
  static EFI_STATUS EFIAPI Info(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* /*disk_count*/,
                                HDD_INFO** /*disks*/, uint16_t* count, BBS_TABLE** table) {
    *table = static_cast<FakeLegacyBios*>(self)->devices;
    *count = 4;
    return EFI_SUCCESS;
  }

  BBS_TABLE devices[4];
};

TEST_F(DefaultsTest, DefaultLegacyOrderTakesTheStoredArrangementOfGroups) {
  const auto usb_path =
      AppendDevicePathNode({}, platform::DeviceNode{DeviceNodeKind::Usb, Words({0})});
  const auto usb = InstalledProtocol::Install(nullptr, usb_path.get());
  FakeLegacyBios bios{};
  bios.GetBbsInfo = FakeLegacyBios::Info;
  // Only device 3 has a handle, one with a USB path; the others are zero and count as fixed disks.
  // Both groups have type 2, so this path is what tells them apart.
  bios.devices[3].Handle = usb->handle();
  const auto installed = InstalledProtocol::Install<EFI_LEGACY_BIOS_PROTOCOL>(nullptr, &bios);

  // USB disks, then fixed disks.
  const Bytes stored = Words({2, 0, 4, 3, 2, 0, 6, 2, 1});
  Plant({u"LegacyDevOrder", Guid{"A56074DB-65FE-45F7-BD21-2D2BDD8E9652"}}, stored);
  // Only the arrangement of the groups is taken over. USB moves to the front, but the fixed disks
  // keep the default's 1, 2 and not the stored 2, 1.
  EXPECT_EQ(ReorderDefaultLegacyDevOrder(Words({2, 0, 6, 1, 2, 2, 0, 4, 3})),
            Words({2, 0, 4, 3, 2, 0, 6, 1, 2}));
  // Device 200 lies outside the table of four; the result is then the stored order, with 2 before
  // 1.
  EXPECT_EQ(ReorderDefaultLegacyDevOrder(Words({2, 0, 6, 1, 2, 3, 0, 4, 200})), stored);
  // A length of 12 reaches beyond the end of the data, so there is no result.
  EXPECT_EQ(ReorderDefaultLegacyDevOrder(Words({2, 0, 6, 1, 2, 2, 0, 12, 3})), std::nullopt);
  EXPECT_EQ(ReorderDefaultLegacyDevOrder(Words({2, 0, 4, 3})), std::nullopt);
}

}  // namespace
}  // namespace engine
