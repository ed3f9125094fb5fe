#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/links.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "generated/forms/sample_values.h"
#include "platform/firmware/variables.h"
#include "tests/engine/sample_driver.h"
#include "tests/host_firmware/firmware.h"

namespace tests {

namespace sample = forms::sample_values;

inline constexpr platform::VariableName kPlatformLang{u"PlatformLang", kGlobalVariableGuid};
inline constexpr platform::VariableName kBootOrder{u"BootOrder", kGlobalVariableGuid};
inline constexpr platform::VariableName kDirectStore{u"Direct", sample::kFormSetGuid};
inline constexpr platform::VariableName kPasswordStore{
    u"VexaQuarnSetup", Guid{"C811FA38-42C8-4579-A9BB-60E94EDDFB34"}};

Bytes Words(std::initializer_list<uint16_t> words);
// With its terminator.
Bytes Ascii(std::string_view text);
// Padded with zeros to `size` bytes.
Bytes Wide(std::u16string_view text, size_t size);

// The boot manager's lists, as a test fills them in. Option n is called "Option n".
struct FakeOptionLists : engine::OptionListsLink {
  static constexpr uint16_t kMarker = 0xFFFF;

  std::vector<engine::ListedOption> Options(engine::OptionListKind kind) const override;
  std::u16string OptionName(engine::OptionListKind kind, size_t position) const override;
  uint16_t DisabledMarker(engine::OptionListKind /*kind*/) const override { return kMarker; }
  std::optional<engine::ListedLegacyGroup> CurrentLegacyGroup() const override { return group; }
  bool ReselectLegacyGroup() override { return group.has_value(); }
  std::optional<std::u16string> DescribeDevicePath(EFI_HANDLE /*handle*/) const override {
    return std::nullopt;
  }

  std::vector<engine::ListedOption> boot;
  std::vector<engine::ListedOption> driver;
  std::optional<engine::ListedLegacyGroup> group;
};

struct FakeFrontEnd : engine::FrontEndLink {
  EFI_STATUS RunGraphicalSetup() override { return run(); }
  EFI_STATUS HandleBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) override {
    on_request(request);
    return EFI_SUCCESS;
  }

  void ShowDriverConsole() override { ++consoles_shown; }
  void HideDriverConsole() override { ++consoles_hidden; }

  std::function<EFI_STATUS()> run;
  std::function<void(EFI_BROWSER_ACTION_REQUEST)> on_request;
  int consoles_shown = 0;
  int consoles_hidden = 0;
};

// A post manager that notes its message boxes as "title: message".
struct FakeMessageBoxes : POST_MANAGER_PROTOCOL {
  FakeMessageBoxes();

  std::vector<std::u16string> shown;
  uint8_t answer = kChoiceOk;
  InstalledProtocol installed;
};

// The engine with its real strings and setup data, in English, French and German, in the state in
// which setup shows the forms of SampleDriver.
class ValuesTest : public testing::Test {
 protected:
  ValuesTest();

  // What the front end does at the start of setup, without the callbacks.
  static void EnterSetup();

  static engine::ControlRecord Question(sample::QuestionId id);
  static engine::PageIndex Page(sample::FormId id);

  static uint64_t Get(sample::QuestionId id);
  static EFI_STATUS Set(sample::QuestionId id, uint64_t value);
  // The working entry of the question's variable.
  static Bytes Cached(sample::QuestionId id);
  static Bytes Cached(engine::EngineVariable variable);

  void Plant(const platform::VariableName& name, ByteSpan value,
             uint32_t attributes = platform::kStoredRuntimeVariable) {
    firmware.variables().Set(name, attributes, value);
  }
  Bytes Stored(const platform::VariableName& name) { return firmware.variables().Get(name); }

  host::Firmware firmware;
  SampleDriver driver;
  FakeMessageBoxes boxes;
  FakeOptionLists* lists = nullptr;
  FakeFrontEnd* front_end = nullptr;
};

}  // namespace tests
