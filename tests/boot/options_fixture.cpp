#include "tests/boot/options_fixture.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "board/forms/board_forms.h"
#include "boot/options/enumeration.h"
#include "driver/hook_table.h"
#include "driver/wiring/wiring.h"
#include "engine/blob/setup_data_blob.h"
#include "engine/browser/form_browser.h"
#include "engine/hii/protocols.h"
#include "engine/model/loader.h"
#include "engine/variables/defaults.h"
#include "platform/text/format.h"
#include "tests/support/paths.h"

namespace tests {

Bytes EncodeLoadOption(uint32_t attributes, std::u16string_view description, ByteSpan paths,
                       ByteSpan data) {
  ByteWriter option;
  option.U32(attributes).U16(paths.size()).Ucs2String(description).Append(paths).Append(data);
  return option.Take();
}

DevicePath PartitionNode(uint32_t number, uint8_t signature) {
  const HardDriveNodeData partition{number, 2048, 4096, {signature}, 1, 1};
  return host::NodePath(DeviceNodeKind::HardDrive, BytesOf(partition));
}

void OptionsTest::PowerOn() {
  static constexpr auto kNote = [](const char16_t* title, const char16_t* message) {
    auto& self = *static_cast<PostManager*>(Locate<POST_MANAGER_PROTOCOL>());
    self.boxes.push_back(std::u16string(title) + u": " + message);
    return EFI_SUCCESS;
  };
  struct Boxes {
    static EFI_STATUS EFIAPI Plain(const char16_t* title, const char16_t* message, BoxType,
                                   uint8_t* choice) {
      *choice = kChoiceOk;
      return kNote(title, message);
    }
    static EFI_STATUS EFIAPI Extended(const char16_t* title, const char16_t* message,
                                      const char16_t*, BoxStyle, BoxType, const uint16_t*, uint16_t,
                                      const PostKey*, uint16_t, uint8_t*, PostKey*) {
      return kNote(title, message);
    }
  };
  post_manager.ShowMessageBox = Boxes::Plain;
  post_manager.ShowMessageBoxEx = Boxes::Extended;
  firmware.handles().Install<POST_MANAGER_PROTOCOL>(&post_manager);

  PlantGlobal(u"PlatformLang", ByteWriter().AsciiString("en-US").bytes());
  PlantGlobal(u"PlatformLangCodes", ByteWriter().AsciiString("en-US;de-DE").bytes());
  ASSERT_EQ(board::StartForms(), EFI_SUCCESS);

  engine::UseHookTable(driver::BoardHookTable());
  driver::ConnectOptionLists();
  const Bytes strings = ReadWholeFile(BuildPath("resources/driver_strings.bin"));
  engine::State().image_handle = firmware.images().AddDriver(firmware.AddVolume(), {}, strings);
  engine::RegisterOwnPackageList(engine::State().image_handle);
  engine::MapSetupDataBlob(
      *engine::ParseSetupDataBlob(ReadWholeFile(BuildPath("resources/setup_data.bin"))));
  engine::InstallFormBrowser(firmware.image());
}

void OptionsTest::Reboot() {
  firmware.Reboot();
  PowerOn();
}

void OptionsTest::EnterSetup() {
  ASSERT_EQ(boot::EnumerateLoadOptions(), EFI_SUCCESS);
  ASSERT_EQ(engine::LoadFormSetDatabase(), EFI_SUCCESS);
  ASSERT_EQ(engine::InitDefaultCaches(), EFI_SUCCESS);
  ASSERT_EQ(engine::LoadVariableCache(&engine::StandardDefaults()), EFI_SUCCESS);
  engine::CallHooks(engine::HOOK_SETUP_READY);
}

void OptionsTest::Plant(const VariableName& variable, ByteSpan value) {
  firmware.variables().Set(variable, platform::kStoredRuntimeVariable, value);
}

void OptionsTest::PlantGlobal(const std::u16string& name, ByteSpan value) {
  Plant({name.c_str(), kGlobalVariableGuid}, value);
}

Bytes OptionsTest::Loader(int id) {
  return firmware.images().Executable([this, id](EFI_HANDLE) {
    started.push_back(id);
    return loader_status;
  });
}

void OptionsTest::PlantOption(uint16_t number, uint32_t attributes) {
  const std::u16string file = platform::WideSPrint(u"\\loader%d.efi", number);
  disk.Write(file, Loader(number));
  PlantGlobal(boot::BootVariableName(number),
              EncodeLoadOption(attributes, platform::WideSPrint(u"Option %d", number),
                               disk.PathOf(file).bytes()));
}

OptionOrder OptionsTest::StoredOrder(const VariableName& variable) {
  return ReadArray<uint16_t>(firmware.variables().Get(variable));
}

std::optional<uint32_t> OptionsTest::StoredAttributes(const std::u16string& name) {
  const auto attributes =
      ReadAt<uint32_t>(firmware.variables().Get({name.c_str(), kGlobalVariableGuid}));
  return attributes ? std::optional(*attributes) : std::nullopt;
}

OptionOrder OptionsTest::Edited(engine::EngineVariable variable) {
  return ReadArray<uint16_t>(engine::WorkingCache()->Get(variable));
}

void OptionsTest::Edit(engine::EngineVariable variable, const OptionOrder& words) {
  (*engine::WorkingCache())[variable] = Copy(ElementBytes(words));
}

SetupVariable& OptionsTest::EditedSetup() {
  return *reinterpret_cast<SetupVariable*>(
      (*engine::WorkingCache())[engine::EngineVariable::Setup].data());
}

size_t OptionsTest::TimesSignalled(const Guid& stage) {
  const std::vector<Guid>& log = firmware.handles().install_log();
  return std::count(log.begin(), log.end(), stage);
}

}  // namespace tests
