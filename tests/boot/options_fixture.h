#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/options/option_list.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "protocols/post_manager.h"
#include "protocols/setup_variable.h"
#include "tests/host_firmware/firmware.h"

namespace tests {

using boot::OptionOrder;
using platform::DevicePath;
using platform::VariableName;

inline constexpr uint32_t kActiveOption = boot::LOAD_OPTION_ACTIVE;
inline constexpr uint32_t kHiddenOption = boot::LOAD_OPTION_ACTIVE | boot::LOAD_OPTION_HIDDEN;
inline constexpr uint32_t kInactiveOption = 0;
inline constexpr uint16_t kOrderMarker = 0xFFFF;
inline constexpr VariableName kStoredSetup{SetupVariable::kName, SetupVariable::kGuid};

Bytes EncodeLoadOption(uint32_t attributes, std::u16string_view description, ByteSpan paths,
                       ByteSpan data = {});
DevicePath PartitionNode(uint32_t number, uint8_t signature);

// The engine with its real strings, setup data, hook table and the reference board's forms, under a
// post manager that only notes its message boxes.
class OptionsTest : public testing::Test {
 protected:
  OptionsTest() { PowerOn(); }

  // Switches off and on; stored variables and files remain.
  void Reboot();
  // Reads the options as the boot flow does, then prepares the caches as setup does.
  void EnterSetup();

  void Plant(const VariableName& variable, ByteSpan value);
  void PlantGlobal(const std::u16string& name, ByteSpan value);
  // An option called "Option n" whose loader notes n in `started`, and returns `loader_status`.
  void PlantOption(uint16_t number, uint32_t attributes = kActiveOption);
  Bytes Loader(int id);

  OptionOrder StoredOrder(const VariableName& variable = boot::kBootOrderVariable);
  std::optional<uint32_t> StoredAttributes(const std::u16string& name);
  static OptionOrder Edited(engine::EngineVariable variable = engine::EngineVariable::BootOrder);
  static void Edit(engine::EngineVariable variable, const OptionOrder& words);
  static SetupVariable& EditedSetup();
  size_t TimesSignalled(const Guid& stage);

  struct PostManager : POST_MANAGER_PROTOCOL {
    std::vector<std::u16string> boxes;  // "title: message"
  };

  host::Firmware firmware;
  host::FileSystem& disk = firmware.AddFileSystem(host::PciPath(9));
  PostManager post_manager{};
  std::vector<int> started;
  EFI_STATUS loader_status = EFI_SUCCESS;

 private:
  void PowerOn();
};

}  // namespace tests
