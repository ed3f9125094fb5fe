/*
 * Builds the environment the engine tests share: simulated firmware with planted variables, fakes
 * behind the engine's links, and the form sets of the sample driver. The constructor prepares
 * everything the engine reads and only then enters setup, so a test body starts with loaded
 * caches. The helpers find a question by its id and read or change its value in the working cache.
 * Tests that alter variables or records afterwards must load the caches again to see the change.
 */
#include "tests/engine/values_fixture.h"

#include "base/byte_writer.h"
#include "engine/blob/setup_data_blob.h"
#include "engine/browser/form_browser.h"
#include "engine/hii/protocols.h"
#include "engine/model/control_value.h"
#include "engine/model/loader.h"
#include "engine/variables/defaults.h"
#include "platform/text/format.h"
#include "tests/support/paths.h"

namespace tests {
namespace {

// A plain function without an object, so it finds the fake through the installed protocol. The
// cast holds only while the installed instance is a FakeMessageBoxes. It answers at once and never
// waits for a key.
EFI_STATUS EFIAPI NoteBox(const char16_t* title, const char16_t* message, BoxType /*type*/,
                          uint8_t* choice) {
  auto& boxes = *static_cast<FakeMessageBoxes*>(Locate<POST_MANAGER_PROTOCOL>());
  boxes.shown.push_back(std::u16string(title) + u": " + message);
  *choice = boxes.answer;
  return EFI_SUCCESS;
}

template <typename Fake, typename Link>
Fake* Connect(std::unique_ptr<Link>& link) {
  // The link owns the fake and frees the one it held before; the returned pointer is valid until
  // the link is set again.
  link = std::make_unique<Fake>();
  return static_cast<Fake*>(link.get());
}

}  // namespace

Bytes Words(std::initializer_list<uint16_t> words) {
  return Copy(ElementBytes(std::vector<uint16_t>(words)));
}

Bytes Ascii(std::string_view text) { return ByteWriter().AsciiString(text).Take(); }

Bytes Wide(std::u16string_view text, size_t size) {
  Bytes bytes = Copy(ElementBytes(text));
  // Also cuts a text longer than `size`. Wide(u"Hi", 16) gives 48 00 69 00 and twelve zeros.
  bytes.resize(size);
  return bytes;
}

std::vector<engine::ListedOption> FakeOptionLists::Options(engine::OptionListKind kind) const {
  return kind == engine::OptionListKind::Boot ? boot : driver;
}

std::u16string FakeOptionLists::OptionName(engine::OptionListKind kind, size_t position) const {
  // The name follows the option's number, not its position: number 4 at position 2 is "Option 4".
  // A position outside the list throws.
  return platform::WideSPrint(u"Option %d", Options(kind).at(position).number);
}

// The base is cleared first, so functions the fake does not provide are null. The message box is
// set before the protocol becomes visible.
FakeMessageBoxes::FakeMessageBoxes() : POST_MANAGER_PROTOCOL{} {
  ShowMessageBox = NoteBox;
  installed = *InstalledProtocol::Install<POST_MANAGER_PROTOCOL>(nullptr, this);
}

ValuesTest::ValuesTest() {
  Plant({u"PlatformLangCodes", kGlobalVariableGuid}, Ascii("en-US;fr-FR;de-DE"),
        platform::kVolatileRuntimeVariable);
  Plant(kPlatformLang, Ascii("en-US"));
  // Stores must exist before EnterSetup below, which fills the caches from them.
  Plant(kDirectStore, Bytes(sizeof(sample::Direct)));
  Plant(kPasswordStore, Bytes(81), platform::kStoredVariable);
  lists = Connect<FakeOptionLists>(engine::Links().option_lists);
  front_end = Connect<FakeFrontEnd>(engine::Links().front_end);

  const Bytes strings = ReadWholeFile(BuildPath("resources/driver_strings.bin"));
  engine::RegisterOwnPackageList(firmware.images().AddDriver(firmware.AddVolume(), {}, strings));
  engine::MapSetupDataBlob(
      *engine::ParseSetupDataBlob(ReadWholeFile(BuildPath("resources/setup_data.bin"))));
  engine::InstallFormBrowser(firmware.image());
  EnterSetup();
}

// Form sets come first, as the caches are built for the variables they name. It is a function of
// its own because ASSERT macros return and cannot stand in a constructor; a failure leaves this
// function, not the test.
void ValuesTest::EnterSetup() {
  ASSERT_EQ(engine::LoadFormSetDatabase(), EFI_SUCCESS);
  ASSERT_EQ(engine::InitDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(engine::LoadVariableCache(), EFI_SUCCESS);
}

engine::PageIndex ValuesTest::Page(sample::FormId id) {
  return *engine::FindPageByFormSetGuid(sample::kFormSetGuid, Raw(id));
}

// Returns a copy, so a test can change the offset or opcode without touching the page. The id must
// exist, as the result is dereferenced unchecked.
engine::ControlRecord ValuesTest::Question(sample::QuestionId id) {
  return *engine::FindQuestion(Page(sample::FormId::Top), Raw(id)).value();
}

uint64_t ValuesTest::Get(sample::QuestionId id) {
  const engine::ControlRecord control = Question(id);
  // A value that cannot be read becomes all ones, which no question narrower than eight bytes can
  // hold.
  return engine::GetQuestionNumber(control.variable, control.offset, GetStorageWidth(control))
      .value_or(~uint64_t{0});
}

EFI_STATUS ValuesTest::Set(sample::QuestionId id, uint64_t value) {
  const engine::ControlRecord control = Question(id);
  return SetQuestionNumber(control.variable, control.offset, GetStorageWidth(control), value);
}

Bytes ValuesTest::Cached(sample::QuestionId id) { return Cached(Question(id).variable); }

Bytes ValuesTest::Cached(engine::EngineVariable variable) {
  // A missing entry and an empty one both give empty bytes.
  return GetCachedVariableCopy(variable).value_or(Bytes());
}

}  // namespace tests
