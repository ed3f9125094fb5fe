#pragma once

// What the tuning wizard remembers while setup runs: the page, the panel on show, and the user's
// choices, which stay from one opening to the next.

#include <array>
#include <optional>
#include <string>

#include "frontend/tree/layout_node.h"
#include "protocols/oc_tuning.h"
#include "utilities/wizard/raid_requests.h"

namespace utilities {

// The nodes that code or tests look for.
enum class WizardNode : uint32_t {
  Root = 0xD800,
  OcTabButton = 0xD806,
  RaidTabButton = 0xD807,
  RaidTab = 0xD808,
  OcTab = 0xD809,
  OcIntroduction = 0xD80A,
  ProcessorText = 0xD811,
  MemoryText = 0xD812,
  IntroAnimation = 0xD813,
  IntroCancel = 0xD814,
  IntroNext = 0xD815,
  ScenarioPanel = 0xD816,
  DailyComputing = 0xD822,
  Gaming = 0xD823,
  ScenarioCancel = 0xD824,
  ScenarioNext = 0xD825,
  CoolerPanel = 0xD826,
  BoxCooler = 0xD835,
  TowerCooler = 0xD836,
  WaterCooler = 0xD837,
  NotSureCooler = 0xD838,
  CoolerCancel = 0xD839,
  CoolerBack = 0xD83A,
  CoolerNext = 0xD83B,
  ResultsPanel = 0xD83C,
  ProcessorGain = 0xD83D,
  MemoryGain = 0xD83E,
  ResultsCancel = 0xD84B,
  ResultsBack = 0xD84C,
  ResultsFinish = 0xD84D,
  RaidIntroduction = 0xD84F,
  EnableRaid = 0xD85B,
  RaidIntroCancel = 0xD85C,
  StorageConfiguration = 0xD85D,
  DiskListText = 0xD867,
  DiskRow = 0xD869,  // [port]
  VolumeInfoButton = 0xD86D,
  StorageBack = 0xD86E,
  StorageNext = 0xD86F,
  StorageCancel = 0xD870,
  PortSelection = 0xD871,
  PcieMode = 0xD87C,
  SataMode = 0xD87D,
  PortNext = 0xD880,
  PortCancel = 0xD881,
  StorageFunction = 0xD882,
  EasyBackup = 0xD88F,
  SuperSpeed = 0xD890,
  FunctionBack = 0xD892,
  FunctionNext = 0xD893,
  FunctionCancel = 0xD894,
  EasyBackupLevel = 0xD895,
  Raid1 = 0xD8A3,
  Raid10 = 0xD8A4,
  EasyBackupBack = 0xD8A6,
  EasyBackupNext = 0xD8A7,
  EasyBackupCancel = 0xD8A8,
  SuperSpeedLevel = 0xD8A9,
  Raid0 = 0xD8B7,
  Raid5 = 0xD8B8,
  SuperSpeedBack = 0xD8BA,
  SuperSpeedNext = 0xD8BB,
  SuperSpeedCancel = 0xD8BC,
  // The pop-ups.
  ConfirmDrive = 0xD8C4,  // [n]
  ConfirmYes = 0xD8C8,
  ConfirmCancel = 0xD8C9,
  ResultVolume = 0xD8DA,
  ResultDisk = 0xD8DE,  // [n]
  ResultOk = 0xD8E2,
  VolumeButton = 0xD8E9,  // [volume]
  VolumeDetails = 0xD8ED,
  MemberDisk = 0xD8F1,  // [n]
  VolumeInfoOk = 0xD8F4,
};

enum class WizardTab : uint8_t { Overclocking, Raid };
enum class OcPanel : uint8_t { Introduction, Scenario, Cooler, Results };
enum class RaidPanel : uint8_t {
  Introduction,
  PortSelection,
  StorageConfiguration,
  StorageFunction,
  EasyBackupLevel,
  SuperSpeedLevel,
};
enum class RaidFunction : uint8_t { EasyBackup, SuperSpeed };

struct WizardState {
  Ref<frontend::LayoutNode> page;
  // The tab that the wizard opens on: the RAID tab once setup has started for it.
  WizardTab start_tab = WizardTab::Overclocking;
  WizardTab tab = WizardTab::Overclocking;

  // The overclocking tab.
  OcPanel oc_panel = OcPanel::Introduction;
  TuningScenario scenario = TuningScenario::None;
  TuningCooler cooler = TuningCooler::Box;
  std::optional<std::u16string> processor_text;  // Read at the first opening.
  std::u16string memory_text;
  std::u16string processor_gain;
  std::u16string memory_gain;
  bool intro_started = false;
  bool intro_done = false;  // The spinner has given way to the texts.

  // The RAID tab.
  RaidPanel raid_panel = RaidPanel::Introduction;
  RaidPortMode port_mode = RaidPortMode::Pcie;
  RaidFunction function = RaidFunction::EasyBackup;
  RaidLevel level = RaidLevel::Raid0;  // The last level button pressed.
  bool volume_page_open = false;
  uint8_t volumes = 0;  // As last read for the storage panel.
  int usable_disks = 0;
  std::array<std::optional<std::u16string>, kRaidPorts> disk_texts;
};

WizardState& Wizard();

// How requests should judge the disks, as things stand.
RaidRequestContext RequestContext(uint8_t confirmed_ports = 0);

}  // namespace utilities
