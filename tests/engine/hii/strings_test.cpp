/*
 * Checks how the driver finds, adds, changes and interns strings in HII package lists, and also
 * its language choice, text widths and controller names. Most tests run on a fake firmware whose
 * database can be read directly, so the driver's answers can be compared with what is stored. Call
 * counters show whether the database was asked or written; a baseline is taken after the setup,
 * since that may make the same calls.
 */
#include "engine/hii/strings.h"

#include "engine/hii/controller_name.h"
#include "engine/hii/languages.h"
#include "engine/hii/text_width.h"
#include "engine/lifecycle.h"
#include "engine/state.h"
#include "generated/string_ids.h"
#include "tests/engine/values_fixture.h"
#include "uefi/component_name.h"

namespace engine {
namespace {

using HiiStringsTest = tests::ValuesTest;

// Names package lists and, in the controller test, the protocol that a driver opens.
constexpr Guid kListGuid{"11111111-2222-3333-4444-555555555555"};

TEST(BestLanguageTest, PrefersExactThenRelatedThenLaterCandidates) {
  // A related match for the first candidate beats an exact one for the second: en-US, then fr-FR,
  // picks en-AU from en-GB;fr-FR;en-AU. A candidate may itself be a list, as in the fifth case.
  const struct {
    std::string_view supported, first, second;
    std::optional<std::string_view> best;
  } cases[] = {
      {"en-GB;en-US;en-AU", "en-US", "", "en-US"},
      {"de-DE;fr-FR", "fr", "", "fr-FR"},
      {"en-GB;fr-FR;en-AU", "en-US", "fr-FR", "en-AU"},
      {"de-DE;fr-FR", "ja-JP", "fr-FR", "fr-FR"},
      {"de-DE;fr-FR", "", "de-DE;fr-FR", "de-DE"},
      {"de-DE;es-ES", "en-US", "chs", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBestLanguage(c.supported, {c.first, c.second}), c.best) << c.supported;
  }
}

TEST_F(HiiStringsTest, FallsBackToWhateverLanguageHasTheString) {
  // Exists in German only, so the fallback must also return a long text uncut.
  const std::u16string long_text(1000, u'x');
  EFI_HII_HANDLE handle = firmware.hii().Add(
      kListGuid, {host::StringPackage("de-DE", {{1, u"Deutsch"}, {2, u"zwei"}, {3, long_text}}),
                  host::StringPackage("fr-FR", {{1, u"Français"}, {2, u"deux"}})});

  EXPECT_EQ(GetHiiString(handle, 2), u"zwei");
  // French now comes first, but only where it has the id: 2 turns French while 3 stays German.
  SetCurrentLanguage("fr-FR");
  EXPECT_EQ(GetHiiString(handle, 2), u"deux");
  EXPECT_EQ(GetHiiString(handle, 2, "de"), u"zwei");
  EXPECT_EQ(GetHiiString(handle, 3), long_text);
  // An id in neither package gives nullopt, which is distinct from an empty text.
  EXPECT_EQ(GetHiiString(handle, 9), std::nullopt);
  EXPECT_EQ(GetEngineString(StringId::Disabled), u"Désactivé");
}

TEST_F(HiiStringsTest, SpeaksEnglishWithoutPlatformLang) {
  // Both variables must be gone before InitLanguageList builds the list anew.
  firmware.variables().Delete(tests::kPlatformLang);
  firmware.variables().Delete({u"PlatformLangCodes", kGlobalVariableGuid});
  SetCurrentLanguage("");
  InitLanguageList();

  EXPECT_EQ(GetEngineString(StringId::Disabled), u"Disabled");
  ASSERT_EQ(LanguageList().size(), 1);
  EXPECT_EQ(LanguageList()[0].code, "en-US");
}

TEST_F(HiiStringsTest, AddsAStringInEveryLanguageThatThePackageHas) {
  EFI_HII_HANDLE two = firmware.hii().Add(kListGuid, {host::StringPackage("fr-FR", {{1, u"F"}}),
                                                      host::StringPackage("de-DE", {{1, u"D"}})});
  const EFI_STRING_ID id = AddStringAllLanguages(two, u"new");
  EXPECT_EQ(firmware.hii().String(two, id, "fr-FR"), u"new");
  EXPECT_EQ(firmware.hii().String(two, id, "de-DE"), u"new");

  EFI_HII_HANDLE foreign = firmware.hii().Add({}, {host::StringPackage("it-IT", {{1, u"I"}})});
  EXPECT_EQ(GetHiiString(foreign, AddStringAllLanguages(foreign, u"nuovo")), u"nuovo");
  // The list has no English package, so a new string in that language is refused.
  EXPECT_EQ(SetHiiString(foreign, kNewString, "en-US", u"x"), kNoString);
}

TEST_F(HiiStringsTest, WritesOnlyTheLanguagesWhoseTextChanges) {
  EFI_HII_HANDLE two =
      firmware.hii().Add(kListGuid, {host::StringPackage("fr-FR", {{1, u"même"}}),
                                     host::StringPackage("de-DE", {{1, u"gleich"}})});
  const auto writes = [&] { return firmware.calls().Count(host::Call::SetString); };
  const size_t before = writes();

  // The id is still returned, since the string holds the wanted text; only the write is saved.
  EXPECT_EQ(SetHiiString(two, 1, "fr-FR", u"même"), 1);
  EXPECT_EQ(writes(), before) << "the text is already there";
  EXPECT_EQ(SetHiiString(two, 1, "de-DE", u"même"), 1);
  EXPECT_EQ(writes(), before + 1);
  EXPECT_EQ(firmware.hii().String(two, 1, "de-DE"), u"même");
  EXPECT_EQ(firmware.hii().String(two, 1, "fr-FR"), u"même");

  // A string that no language has yet is still refused, not taken as written.
  EXPECT_EQ(SetHiiString(two, 7, "fr-FR", u""), kNoString);
  // Id 1 exists, so emptying it is a real change, whereas the absent id 7 must not pass for an
  // empty text.
  EXPECT_EQ(SetHiiString(two, 1, "fr-FR", u""), 1);
  EXPECT_EQ(firmware.hii().String(two, 1, "fr-FR"), u"");
}

TEST_F(HiiStringsTest, InternsIntoAnotherListWithoutWritingIt) {
  // The list's highest id is taken already, so the text needs the next one down.
  EFI_HII_HANDLE list =
      firmware.hii().Add(kListGuid, {host::StringPackage("fr-FR", {{1, u"F"}, {0xFFFE, u"Haut"}}),
                                     host::StringPackage("de-DE", {{1, u"D"}, {0xFFFE, u"Oben"}})});
  // Done before the baseline, because strings added for the names would count as writes.
  LanguageList();  // which names the languages in the driver's own list
  const auto writes = [&] {
    return firmware.calls().Count(host::Call::NewString) +
           firmware.calls().Count(host::Call::SetString);
  };
  const size_t before = writes();
  const EFI_STRING_ID id = InternString(list, u"Titel");
  ASSERT_NE(id, kNoString);
  // This id belongs to a string of the list; handing it out would hide Haut and Oben.
  EXPECT_NE(id, 0xFFFE);
  EXPECT_EQ(writes(), before);
  // An interned text is the same in each language, even in en-US, for which the list has no
  // package.
  for (const char* language : {"fr-FR", "de-DE", "en-US"}) {
    EXPECT_EQ(GetHiiString(list, id, language), u"Titel") << language;
  }
  EXPECT_EQ(GetHiiString(list, 0xFFFE, "de-DE"), u"Oben");
  EXPECT_EQ(InternString(list, u"Titel"), id);
  const EFI_STRING_ID other = InternString(list, u"Hilfe");
  EXPECT_NE(other, id);
  EXPECT_EQ(GetHiiString(list, other), u"Hilfe");
  EXPECT_EQ(writes(), before);

  // Once the list's packages have changed, an id that it has taken is its own text again.
  for (const char* language : {"fr-FR", "de-DE"}) {
    // Changes the package without going through the driver, so a stored string now has the id of a
    // held text.
    firmware.hii().Find(list)->StringsIn(language)->texts[id] = u"Eigen";
  }
  // Gives up the held text whose id the list now uses and keeps the other one. Titel then needs a
  // fresh id.
  CheckHeldTexts(list);
  EXPECT_EQ(GetHiiString(list, id, "de-DE"), u"Eigen");
  EXPECT_EQ(GetHiiString(list, other), u"Hilfe");
  const EFI_STRING_ID again = InternString(list, u"Titel");
  EXPECT_NE(again, id);
  EXPECT_EQ(GetHiiString(list, again, "de-DE"), u"Titel");

  // The driver's own list has the text in every language, for everyone else to read.
  const EFI_STRING_ID own = InternString(OwnStrings(), u"Eigener Text");
  // Interning into the own list does write to the database, where String reads the text directly.
  EXPECT_EQ(firmware.hii().String(State().hii_handle, own, "de-DE"), u"Eigener Text");
}

TEST_F(HiiStringsTest, ReadsEachOwnTextFromTheDatabaseOnce) {
  const auto reads = [&] { return firmware.calls().Count(host::Call::GetString); };
  const EFI_STRING_ID id = Raw(StringId::Disabled);
  const auto first = GetHiiString(OwnStrings(), id, "de-DE");
  // Taken after the first read, which may have gone to the database.
  const size_t asked = reads();
  EXPECT_EQ(GetHiiString(OwnStrings(), id, "de-DE"), first);
  EXPECT_EQ(reads(), asked);

  // What the driver writes is read back as written, and is in the database for everyone else.
  EXPECT_EQ(SetHiiString(OwnStrings(), id, "de-DE", u"Aus"), id);
  EXPECT_EQ(GetHiiString(OwnStrings(), id, "de-DE"), u"Aus");
  EXPECT_EQ(firmware.hii().String(State().hii_handle, id, "de-DE"), u"Aus");
  // Neither the write nor reading it back asked the database, so the held text was replaced along
  // with the stored one.
  EXPECT_EQ(reads(), asked);
  const EFI_STRING_ID added = AddStringAllLanguages(OwnStrings(), u"neu");
  const size_t after_adding = reads();
  EXPECT_EQ(GetHiiString(OwnStrings(), added, "fr-FR"), u"neu");
  EXPECT_EQ(reads(), after_adding);
}

TEST_F(HiiStringsTest, ListsEachLanguageUnderItsOwnName) {
  ASSERT_EQ(LanguageList().size(), 3);
  EXPECT_EQ(LanguageList()[2].display_name, u"Deutsch");
  EXPECT_EQ(GetHiiString(OwnStrings(), LanguageList()[2].name_id, "fr-FR"), u"Deutsch");

  // Built again, the list names its languages with the same strings.
  const EFI_STRING_ID name = LanguageList()[2].name_id;
  // Rebuilding must reuse the name ids, or the own list would grow with each call.
  InitLanguageList();
  EXPECT_EQ(LanguageList()[2].name_id, name);
  EXPECT_EQ(GetHiiString(OwnStrings(), name, "fr-FR"), u"Deutsch");
}

TEST_F(HiiStringsTest, VersionIsFormattedOnceInEveryLanguage) {
  FormatVersionStrings();
  const auto version = GetHiiString(OwnStrings(), Raw(StringId::VersionLine), "de-DE");
  const auto title = GetEngineString(StringId::TitleLine);
  // A percent sign left over would be a placeholder that was not filled in.
  EXPECT_EQ(version->find(u'%'), std::u16string::npos);
  EXPECT_NE(title.find(u" 20"), std::u16string::npos) << "the year is printed from BCD";

  // The first call left finished text in place of the templates, and a second one must not alter
  // it.
  FormatVersionStrings();
  EXPECT_EQ(GetHiiString(OwnStrings(), Raw(StringId::VersionLine), "de-DE"), version);
}

TEST_F(HiiStringsTest, MeasuresEachGlyphOnce) {
  EXPECT_EQ(MeasureText(u"ab"), 38);
  // The ideograph takes two columns: 1 + 2 = 3.
  EXPECT_EQ(TextColumns(u"a語"), 3);
  const size_t asked = firmware.calls().Count(host::Call::GetGlyph);
  EXPECT_EQ(TextColumns(u"abba"), 4);
  EXPECT_EQ(firmware.calls().Count(host::Call::GetGlyph), asked);

  firmware.calls().Fail(host::Call::GetGlyph, EFI_NOT_FOUND);
  // The glyph of z cannot be had, yet it still counts as one column; b is already known.
  EXPECT_EQ(TextColumns(u"zb"), 2);
}

// Sets the name before it looks at the language, so a caller has to go by the status. Only the
// three-letter code eng succeeds.
EFI_STATUS EFIAPI NameInThreeLetters(EFI_COMPONENT_NAME2_PROTOCOL* /*self*/,
                                     EFI_HANDLE /*controller*/, EFI_HANDLE child,
                                     const char* language, const char16_t** name) {
  *name = child != nullptr ? u"Disk" : u"Adapter";
  return std::string_view(language) == "eng" ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

TEST_F(HiiStringsTest, ControllerIsNamedByTheDriverThatManagesIt) {
  EFI_COMPONENT_NAME_PROTOCOL names{{nullptr, NameInThreeLetters, "eng"}};
  const auto agent = InstalledProtocol::Install(nullptr, &names);
  const auto controller = InstalledProtocol::Install(nullptr, kListGuid, &names);
  const auto child = InstalledProtocol::Install(nullptr, kListGuid, &names);
  const auto open = [&](EFI_HANDLE by, uint32_t how) {
    void* interface = nullptr;
    Boot().OpenProtocol(controller->handle(), &kListGuid, &interface, agent->handle(), by, how);
  };
  // Having the name protocol installed is not enough: no driver has opened the controller yet.
  EXPECT_EQ(GetControllerNameFromDriver(controller->handle()), std::nullopt);

  open(controller->handle(), EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(GetControllerNameFromDriver(controller->handle()), u"Adapter");
  // Managing the controller does not yet tie the driver to this child; that takes the second open
  // below.
  EXPECT_EQ(GetControllerNameFromDriver(controller->handle(), child->handle()), std::nullopt);

  open(child->handle(), EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
  EXPECT_EQ(GetControllerNameFromDriver(controller->handle(), child->handle()), u"Disk");
  // Each open is closed under the handle it was made for, before the installed protocols go out of
  // scope.
  for (EFI_HANDLE by : {controller->handle(), child->handle()}) {
    Boot().CloseProtocol(controller->handle(), &kListGuid, agent->handle(), by);
  }
}

}  // namespace
}  // namespace engine
