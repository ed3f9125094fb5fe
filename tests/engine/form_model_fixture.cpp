#include "tests/engine/form_model_fixture.h"

#include "engine/blob/form_set_compiler.h"
#include "engine/ifr/expression.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "tests/support/paths.h"
#include "uefi/hii_database.h"

namespace tests {
namespace {

Bytes SampleStrings() {
  constexpr uint32_t kHeaderSize = 52;
  ByteWriter body;
  body.U32(kHeaderSize).U32(kHeaderSize).Zeros(32).U16(1).AsciiString("en-US");
  for (const auto text : std::span(kSampleTexts).subspan(1)) {
    body.U8(EFI_HII_SIBT_STRING_UCS2).Ucs2String(text);
  }
  return host::Package(EFI_HII_PACKAGE_STRINGS, body.U8(EFI_HII_SIBT_END).bytes());
}

}  // namespace

FormModelTest::FormModelTest() {
  post_.ShowMessageBox = [](const char16_t* title, const char16_t* message, BoxType, uint8_t*)
                             EFIAPI { return Record(title, message); };
  post_.ShowInfoBox = [](const char16_t* title, const char16_t* message, size_t, EFI_EVENT*)
                          EFIAPI { return Record(title, message); };
  installed_post_ = *InstalledProtocol::Install<POST_MANAGER_PROTOCOL>(nullptr, &post_);

  const Bytes strings = ReadWholeFile(BuildPath("resources/driver_strings.bin"));
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  database->NewPackageList(database,
                           reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(strings.data()),
                           nullptr, &engine::State().hii_handle);

  engine::SetupDataBlob product = ProductBlob();
  product.variables.resize(engine::kFixedVariableCount);
  engine::SetupDataBlob blob = engine::FormSetCompiler(Guid(), product.variables).Finish();
  blob.list_varstores = product.list_varstores;
  engine::MapSetupDataBlob(std::move(blob));
}

EFI_STATUS FormModelTest::Record(const char16_t* title, const char16_t* message) {
  auto* post = static_cast<PostManager*>(Locate<POST_MANAGER_PROTOCOL>());
  post->boxes.push_back(std::u16string(title) + u": " + message);
  return EFI_SUCCESS;
}

engine::SetupDataBlob FormModelTest::ProductBlob() {
  return *engine::ParseSetupDataBlob(ReadWholeFile(BuildPath("resources/setup_data.bin")));
}

Bytes FormModelTest::FormsPackage(const Ifr& form_set) {
  return host::Package(EFI_HII_PACKAGE_FORMS, form_set.bytes);
}

EFI_HII_HANDLE FormModelTest::Publish(const Ifr& form_set, EFI_HANDLE driver) {
  Guid list = kSampleGuid;
  list.data1 += firmware_.hii().lists().size();
  return firmware_.hii().Add(list, {FormsPackage(form_set), SampleStrings()}, driver);
}

void FormModelTest::Update(EFI_HII_HANDLE handle, const Ifr& form_set) {
  firmware_.hii().Update(handle, {FormsPackage(form_set)});
}

void FormModelTest::Withdraw(EFI_HII_HANDLE handle) {
  const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
  ASSERT_EQ(database->RemovePackageList(database, handle), EFI_SUCCESS);
}

void FormModelTest::Load() {
  ASSERT_EQ(engine::LoadFormSetDatabase(), EFI_SUCCESS);
  ASSERT_EQ(engine::LoadVariableCache(), EFI_SUCCESS);
}

Ref<engine::PageRecord> FormModelTest::LoadForm(const Ifr& body) {
  Publish(FormSet(Form(1, body)));
  Load();
  return Page(1);
}

Ref<engine::PageRecord> FormModelTest::Page(engine::PageIndex index) {
  const auto page = engine::GetPageRecord(index);
  EXPECT_TRUE(page) << "no page " << index;
  return page.value_or(MakeRef<engine::PageRecord>());
}

engine::ControlRecord FormModelTest::Control(uint16_t question, engine::PageIndex page) {
  const auto found = engine::FindQuestion(page, question);
  EXPECT_TRUE(found) << "no question " << question;
  return found ? **found : engine::ControlRecord();
}

void FormModelTest::Set(uint16_t question, uint64_t value, engine::PageIndex page) {
  ASSERT_EQ(engine::SetQuestionValueById(question, page, engine::ExprValue::Number(value)),
            EFI_SUCCESS);
}

uint64_t FormModelTest::Get(uint16_t question, engine::PageIndex page) {
  const auto value = engine::GetQuestionValueById(question, page);
  EXPECT_TRUE(value) << "question " << question << " cannot be read";
  return value.value_or({}).number;
}

}  // namespace tests
