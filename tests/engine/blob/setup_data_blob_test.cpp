#include "engine/blob/blob_format.h"
#include "engine/blob/blob_writer.h"
#include "engine/blob/form_set_compiler.h"
#include "engine/model/control_state.h"
#include "engine/model/loader.h"
#include "tests/engine/form_model_fixture.h"
#include "tests/support/paths.h"

namespace tests {
namespace {

using namespace engine;  // NOLINT(google-build-using-namespace)

// All that a page says, as text that shows where two pages differ.
std::vector<std::string> Describe(const PageRecord& page) {
  std::vector<std::string> lines = {testing::PrintToString(
      std::tuple(page.handle, page.form_id, page.title, page.parent, Copy(BytesOf(page.flags))))};
  for (const ControlRecord& c : page.controls) {
    ControlFlags flags = c.flags;
    flags.access = AccessRule::None;
    lines.push_back(testing::PrintToString(std::tuple(
        c.handle, Raw(c.type), Copy(BytesOf(flags)), c.question_id, c.page, c.prompt, c.help, c.key,
        IndexOf(c.variable), c.offset, c.destination_page, c.checked_question, c.standard_default,
        c.manufacturing_default, c.defaults.size(), c.opcode().offset(), c.condition().offset())));
  }
  return lines;
}

class BlobTest : public FormModelTest {
 protected:
  static Bytes Compile(const std::vector<Ifr>& form_sets) {
    FormSetCompiler compiler(Guid(), Blob().variables);
    for (const Ifr& form_set : form_sets) {
      EXPECT_EQ(compiler.Add(*FormPackage::Parse(FormsPackage(form_set))), EFI_SUCCESS);
    }
    SetupDataBlob blob = compiler.Finish();
    blob.pages.back()->controls.at(0).flags.access = AccessRule::GreyForUser;
    return WriteSetupDataBlob(blob);
  }
};

TEST_F(BlobTest, TheBoardsCompiledPagesEqualItsParsedOnes) {
  MapSetupDataBlob(ProductBlob());
  const Bytes list = ReadWholeFile(BuildPath("resources/forms/mainboard.hii"));
  const Bytes package = Copy((*FormPackage::FromPackageList(list))->bytes());
  firmware_.hii().Add(kSampleGuid, {package});
  Load();
  std::vector<std::vector<std::string>> compiled;
  for (const auto& page : AllPages()) compiled.push_back(Describe(*page));
  std::vector<uint16_t> tabs;
  for (const ControlRecord& entry : Page(kMainPage)->controls) {
    if (entry.flags.usable) tabs.push_back(Page(entry.destination_page)->form_id);
  }
  std::sort(tabs.begin(), tabs.end());
  EXPECT_EQ(tabs, (std::vector<uint16_t>{0x2713, 0x2714, 0x2719, 0x271A, 0x271D, 0x271F, 0x2721,
                                         0x2722}));

  FreeFormSetDatabase();
  SetupDataBlob outdated = ProductBlob();
  for (CompiledFormSet& form_set : outdated.form_sets) ++form_set.package_length;
  MapSetupDataBlob(std::move(outdated));
  Load();
  ASSERT_EQ(PageCount(), compiled.size());
  for (PageIndex page = 1; page < PageCount(); ++page)
    EXPECT_EQ(Describe(*Page(page)), compiled[page]);
}

TEST_F(BlobTest, OnlyAPackageOfTheCompiledLengthUsesItsCompiledPages) {
  const Ifr second = FormSet(Form(7, Goto(8)) + Form(8, Number(1)), kOtherGuid);
  MapSetupDataBlob(*ParseSetupDataBlob(Compile({FormSet(Form(1, Number(1))), second})));
  EXPECT_EQ(Page(3)->form_id, 8) << "the boot flow looks pages up before they are loaded";
  Publish(FormSet(Form(1, Number(1) + Number(2))));
  EFI_HII_HANDLE handle = Publish(second);
  Load();

  EXPECT_EQ(Page(1)->controls.size(), 2);
  EXPECT_FALSE(Page(1)->flags.not_top_level);
  EXPECT_EQ(Page(2)->controls[0].destination_page, 3);
  EXPECT_EQ(Control(1, 3).flags.access, AccessRule::GreyForUser);
  EXPECT_EQ(GetVariableRecord(Control(1, 3).variable)->handle, handle);

  FreeFormSetDatabase();
  EXPECT_EQ(Page(1)->controls.size(), 1);
  EXPECT_FALSE(Page(3)->InUse());
}

TEST_F(BlobTest, CompiledPagesAreSafeOnAnotherPackageOfTheSameLength) {
  const Ifr guarded = Op(IfrOp::SuppressIf)(Equals(1, 1) + Number(1)(OneOfOption(1)));
  const Ifr text = Op(IfrOp::Text, U16(0xFFFF), U16(0x8A8A), U16(0x8585));
  MapSetupDataBlob(*ParseSetupDataBlob(Compile({FormSet(Form(1, guarded + text + text))})));
  Publish(FormSet(Form(1, text + text + guarded)));
  Load();
  ASSERT_TRUE(Page(1)->InUse());
  for (const ControlRecord& control : Page(1)->controls) GetControlState(control);
}

TEST_F(BlobTest, ADamagedBlobIsRefusedOrSafeToLoad) {
  const Ifr form_set = FormSet(Form(1, Goto(2)) + Form(2, Number(1)));
  const Bytes intact = Compile({form_set});
  Publish(form_set);
  EXPECT_EQ(ParseSetupDataBlob(ByteSpan(intact).first(intact.size() - 1)).status(),
            EFI_VOLUME_CORRUPTED);
  const size_t variable_table = ReadAt<blob_format::Header>(intact)->variable_table;
  for (size_t position = 0; position < variable_table + 8; ++position) {
    Bytes damaged = intact;
    damaged[position] ^= 0x85;
    auto blob = ParseSetupDataBlob(damaged);
    if (!blob) continue;
    FreeFormSetDatabase();
    MapSetupDataBlob(std::move(*blob));
    Load();
  }
}

TEST_F(BlobTest, TheBlobIsTheFreeformSectionWithItsGuid) {
  host::FirmwareVolume& volume = firmware_.AddVolume();
  const Bytes blob = WriteSetupDataBlob(Blob());
  const auto add_section = [&](const Guid& subtype) {
    volume.AddSection(kSampleGuid, EFI_SECTION_FREEFORM_SUBTYPE_GUID,
                      ByteWriter().Write(subtype).Append(blob).bytes());
  };
  add_section(kOtherGuid);
  EFI_HANDLE image = firmware_.images().AddDriver(volume, kSampleGuid);
  EXPECT_EQ(LoadSetupDataBlob(image).status(), EFI_NOT_FOUND);

  add_section(blob_format::kSectionGuid);
  const auto loaded = LoadSetupDataBlob(image);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(WriteSetupDataBlob(*loaded), blob);
  EXPECT_EQ(loaded->variables[IndexOf(EngineVariable::ResetRequest)].varstore_id, kResetRequestKey);
}

TEST_F(BlobTest, AFormSetWithANameValueStoreCannotBeCompiled) {
  const Ifr form_set =
      FormSet(Op(IfrOp::VarstoreNameValue, U16(2), kOtherGuid) + Form(1, Number(1, 2)));
  FormSetCompiler compiler(Guid(), Blob().variables);
  EXPECT_EQ(compiler.Add(*FormPackage::Parse(FormsPackage(form_set))), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace tests
