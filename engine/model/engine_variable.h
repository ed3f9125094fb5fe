#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A variable store, by its index in the variable table. The first kFixedVariableCount indexes are
// laid down by resources/setup_data.txt and those with a role are named here; the stores of the
// form sets follow. Any index below VariableCount() is a valid value.
enum class EngineVariable : uint16_t {
  Setup = 0,
  PlatformLang = 1,  // ASCII code; a question sees its position in the language list.
  Timeout = 2,       // Of POST, in seconds; 16 bits.
  UserDefaults = 3,
  FormList = 4,       // A list that the board publishes for a list template.
  Passwords = 5,      // "VexaQuarnSetup".
  DriveSecurity = 6,  // "IDESecDev".
  BootOrder = 7,
  LegacyDevOrder = 8,
  DeleteBootOption = 9,
  AddBootOption = 10,
  BootOptionCount = 11,  // "BootManager".
  BootEntryCount = 12,   // "BootNowCount".
  LegacyGroup = 13,
  LegacyGroupCount = 14,   // "LegacyDev".
  LegacyDeviceCount = 15,  // Of the current legacy group.
  PlatformLangCodes = 16,
  ExitAction = 17,
  DynamicPageCount = 18,
  DriverHealthCount = 19,            // "DrvHealthCount".
  DriverHealthControllerCount = 20,  // "DrvHealthCtrlCnt".
  SystemAccess = 21,
  DriverOptionCount = 22,  // "DriverManager".
  DriverOrder = 23,
  AddDriverOption = 24,
  DeleteDriverOption = 25,
  ResetRequest = 26,  // The record with the key kResetRequestKey.
  ShellLauncher = 27,
  FirmwareLauncher = 28,
  // Lives in the cache only, and holds the values of the questions that have no storage.
  Scratch = 31,
};

inline constexpr size_t kFixedVariableCount = 55;

// The varstore id of the variable that tells the board that a reset is to follow a save.
inline constexpr uint32_t kResetRequestKey = 0xF017;

constexpr size_t IndexOf(EngineVariable variable) { return static_cast<size_t>(variable); }
constexpr EngineVariable VariableAt(size_t index) { return static_cast<EngineVariable>(index); }

}  // namespace engine
