#include "engine/hii/string_cache.h"

#include <functional>
#include <map>
#include <vector>

#include "engine/browser/callbacks.h"
#include "engine/hii/strings.h"
#include "engine/model/package_notifications.h"
#include "engine/variables/engine_variables.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using Q = tests::sample::QuestionId;

class StringCacheTest : public tests::ValuesTest {
 protected:
  // What the list's driver does with its own strings, which the browser is not told of.
  void Rewrite(EFI_STRING_ID id, std::u16string text) {
    firmware.hii().Find(driver.handle())->StringsIn("en-US")->texts[id] = std::move(text);
  }
  size_t Reads() { return firmware.calls().Count(host::Call::GetString); }
  size_t LanguageReads() { return firmware.calls().Count(host::Call::GetLanguages); }
};

TEST_F(StringCacheTest, AsksThePlatformOnceForEachTextWhileSetupIsShown) {
  const EFI_STRING_ID prompt = Question(Q::Mode).prompt;
  const auto text = GetHiiString(driver.handle(), prompt);
  ASSERT_TRUE(text);
  {
    const HiiStringCache cache;
    const size_t reads = Reads();
    const size_t language_reads = LanguageReads();
    for (int pass = 0; pass < 3; ++pass) {
      EXPECT_EQ(GetHiiString(driver.handle(), prompt), text);
      EXPECT_EQ(GetHiiString(driver.handle(), 0x7777), std::nullopt);
    }
    EXPECT_LE(Reads(), reads + 3) << "the text, and the missing one in each language tried";
    EXPECT_EQ(LanguageReads(), language_reads + 1);
    const size_t cached = Reads();
    GetHiiString(driver.handle(), prompt);
    GetHiiString(driver.handle(), 0x7777);
    EXPECT_EQ(Reads(), cached);
  }
  const size_t reads = Reads();
  GetHiiString(driver.handle(), prompt);
  GetHiiString(driver.handle(), prompt);
  EXPECT_EQ(Reads(), reads + 2) << "outside setup every text is read anew";
}

TEST_F(StringCacheTest, ReadsAListWholeOnceAndAnswersAsThePlatformDoes) {
  std::map<EFI_STRING_ID, std::u16string> texts;
  for (EFI_STRING_ID id = 1; id <= 60; ++id) texts[id] = std::u16string(id, u'a');
  const EFI_HII_HANDLE list = firmware.hii().Add({}, {host::StringPackage("en-US", texts)});
  std::vector<std::optional<std::u16string>> direct;
  for (EFI_STRING_ID id = 0; id <= 61; ++id) direct.push_back(GetHiiString(list, id));

  const HiiStringCache cache;
  const size_t reads = Reads();
  const size_t exports = firmware.calls().Count(host::Call::ExportPackageLists);
  for (EFI_STRING_ID id = 1; id <= 60; ++id) EXPECT_EQ(GetHiiString(list, id), texts.at(id));
  EXPECT_LT(Reads(), reads + 40) << "one look-up for each text until the list is read whole";
  EXPECT_EQ(firmware.calls().Count(host::Call::ExportPackageLists), exports + 2);
  for (EFI_STRING_ID id = 0; id <= 61; ++id) EXPECT_EQ(GetHiiString(list, id), direct[id]) << id;
}

TEST_F(StringCacheTest, WritingTextsIntoAListDoesNotReadItWhole) {
  const EFI_HII_HANDLE list = firmware.hii().Add(
      {}, {host::StringPackage("en-US", {{1, u"a"}}), host::StringPackage("de-DE", {{1, u"b"}})});
  const HiiStringCache cache;
  const size_t exports = firmware.calls().Count(host::Call::ExportPackageLists);
  for (int text = 0; text < 40; ++text) {
    const std::u16string written(text + 1, u'w');
    const EFI_STRING_ID id = AddStringAllLanguages(list, written);
    EXPECT_EQ(firmware.hii().String(list, id, "de-DE"), written);
  }
  EXPECT_EQ(firmware.calls().Count(host::Call::ExportPackageLists), exports);
}

TEST_F(StringCacheTest, ReadsTextsAgainOnceCodeThatMayHaveWrittenThemHasRun) {
  const ControlRecord mode = Question(Q::Mode);
  const EngineVariable block = Question(Q::Limit).variable;
  const std::function<void()> rewrite = [&] { Rewrite(mode.prompt, u"Rewritten"); };
  const struct {
    const char* when;
    std::function<void()> run;
  } cases[] = {
      {"the driver's callback",
       [&] {
         driver.on_callback = [&](const tests::SampleDriver::Call&) {
           rewrite();
           return EFI_SUCCESS;
         };
         RunQuestionCallback(mode, mode.question_id, CallbackMode::Change);
         driver.on_callback = [](const tests::SampleDriver::Call&) { return EFI_UNSUPPORTED; };
       }},
      {"a read of the driver's store",
       [&] {
         driver.on_extract = rewrite;
         EXPECT_TRUE(ReadEngineVariable(block));
         driver.on_extract = [] {};
       }},
      {"a write of the driver's store",
       [&] {
         driver.on_route = rewrite;
         EXPECT_EQ(WriteEngineVariable(block, Cached(block)), EFI_SUCCESS);
         driver.on_route = [] {};
       }},
      {"the driver's new form package",
       [&] {
         rewrite();
         firmware.hii().Update(driver.handle(), firmware.hii().Find(driver.handle())->packages);
         EXPECT_FALSE(TakePackageNotifications().empty());
       }},
      {"a string written by setup",
       [&] { SetHiiString(driver.handle(), mode.prompt, "en-US", u"Rewritten"); }},
  };
  for (const auto& c : cases) {
    const HiiStringCache cache;
    Rewrite(mode.prompt, u"Before");
    ASSERT_EQ(GetHiiString(driver.handle(), mode.prompt), u"Before");
    c.run();
    EXPECT_EQ(GetHiiString(driver.handle(), mode.prompt), u"Rewritten") << c.when;
  }
}

}  // namespace
}  // namespace engine
