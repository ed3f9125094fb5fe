#include "board/raid/raid_driver.h"

#include <bit>

#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "board/forms/form_driver.h"
#include "board/forms/working_copy.h"
#include "board/raid/raid_array.h"
#include "board/variables/form_variables.h"
#include "generated/forms/raid_driver.h"
#include "generated/forms/raid_driver_package.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "protocols/setup_variable.h"
#include "uefi/ifr.h"

namespace board {
namespace {

namespace form = forms::raid_driver;
namespace question = raid_question;

constexpr platform::VariableName kWizardRaidFlag{kWizardRaidFlagName, kWizardRaidFlagGuid};
constexpr platform::VariableName kConfig = platform::kVariableOf<RstHiiConfig>;

// What the form shows of the controller, in the store that the browser reads at setup entry.
RstHiiConfig ControllerView() {
  RstHiiConfig config{};
  config.new_volume_strip = RstHiiConfig::kRaid0StripKib;
  config.disk_ports = RaidDiskPorts();
  config.offered_ports = FreeRaidPorts();
  config.volumes = RaidVolumeBits();
  return config;
}

std::u16string DiskLine(int port) {
  const RaidDisk* disk = RaidDiskOn(port);
  if (disk == nullptr) return platform::WideSPrint(u"Port %d: empty", port);
  return platform::WideSPrint(u"Port %d: %s (%s)", port, disk->model, RaidSizeText(disk->size_mb));
}

std::u16string VolumeLine(int volume) {
  const auto stored = RaidVolumeAt(volume);
  if (!stored) return u"";
  return platform::WideSPrint(u"%s, %s, %s", RaidVolumeName(volume), RaidLevelText(stored->level),
                              RaidSizeText(RaidVolumeSizeMb(*stored)));
}

// A volume in the making: what the callbacks chose since the last kCreateVolume.
struct NewVolume {
  RaidLevelCode level = RaidLevelCode::Raid0;
  uint8_t strip_kib = RstHiiConfig::kRaid0StripKib;
  uint8_t ports = 0;
};

class RaidDriver : public FormDriver {
 public:
  void ShowController() {
    for (int volume = 0; volume < kRaidVolumes; ++volume) {
      SetText(Raw(form::TextId::Volume0) + volume, VolumeLine(volume));
    }
    for (int port = 0; port < kRaidPorts; ++port) {
      SetText(Raw(form::TextId::Disk0) + port, DiskLine(port));
    }
  }

 protected:
  EFI_STATUS OnCallback(EFI_BROWSER_ACTION action, uint16_t id,
                        EFI_IFR_TYPE_VALUE& value) override {
    if (action == EFI_BROWSER_ACTION_CHANGING) return OnChanging(id);
    if (action == EFI_BROWSER_ACTION_CHANGED) return OnChanged(id, value.u8);
    return EFI_UNSUPPORTED;
  }

 private:
  // Port, volume or member j of a question of that family, or -1.
  static int IndexIn(uint16_t id, uint16_t first, int count) {
    for (int index = 0; index < count; ++index) {
      if (id == question::OfPort(first, index)) return index;
    }
    return -1;
  }

  EFI_STATUS OnChanging(uint16_t id) {
    if (id == question::kCreateVolume) return StartOver();
    if (id == question::kCreateNow) return Create();
    if (const int port = IndexIn(id, question::kDescribeDisk, kRaidPorts); port >= 0) {
      return DescribeDisk(port);
    }
    if (const int port = IndexIn(id, question::kDescribeMember, kRaidPorts); port >= 0) {
      return DescribeDisk(port);
    }
    if (const int volume = IndexIn(id, question::kDescribeVolume, kRaidVolumes); volume >= 0) {
      return DescribeVolume(volume);
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS OnChanged(uint16_t id, uint8_t value) {
    if (id == question::kNewVolumeLevel) {
      new_volume_.level = static_cast<RaidLevelCode>(value);
    } else if (id == question::kNewVolumeStrip) {
      new_volume_.strip_kib = value;
    } else if (const int port = IndexIn(id, question::kTakePort, kRaidPorts); port >= 0) {
      const uint8_t bit = 1U << port;
      new_volume_.ports =
          value == RstHiiConfig::kPortTaken ? new_volume_.ports | bit : new_volume_.ports & ~bit;
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS StartOver() {
    new_volume_ = {};
    if (RstHiiConfig* config = WorkingCopy<RstHiiConfig>()) {
      config->new_volume_level = RaidLevelCode::Raid0;
      config->new_volume_strip = RstHiiConfig::kRaid0StripKib;
      std::fill(std::begin(config->port_taken), std::end(config->port_taken), 0);
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS Create() {
    const auto made = CreateRaidVolume(new_volume_.level, new_volume_.ports, new_volume_.strip_kib);
    // A refused volume keeps its choices, as the form goes on showing them.
    if (!made) {
      Log(u"RAID: no volume made: %r", made.status());
      return made.status();
    }
    new_volume_ = {};
    Log(u"RAID: made volume %d", *made);
    // The new state shows at once, and is what the form finds after the reset.
    const RstHiiConfig view = ControllerView();
    platform::WriteVariableAs(kConfig, platform::kStoredVariable, view);
    if (RstHiiConfig* config = WorkingCopy<RstHiiConfig>()) *config = view;
    ShowController();
    return EFI_SUCCESS;
  }

  EFI_STATUS DescribeDisk(int port) {
    const RaidDisk* disk = RaidDiskOn(port);
    const bool sata = disk != nullptr && disk->type == RaidPortType::Sata;
    SetText(Raw(RaidDriverText::DiskPort), disk != nullptr ? disk->model : u"");
    SetText(Raw(RaidDriverText::DiskModel), disk != nullptr ? disk->serial : u"");
    SetText(Raw(RaidDriverText::DiskSize), disk != nullptr ? RaidSizeText(disk->size_mb) : u"");
    SetText(Raw(RaidDriverText::DiskPortType), disk == nullptr ? u"" : sata ? u"SATA" : u"PCIe");
    return EFI_SUCCESS;
  }

  EFI_STATUS DescribeVolume(int volume) {
    const auto stored = RaidVolumeAt(volume);
    if (RstHiiConfig* config = WorkingCopy<RstHiiConfig>()) {
      config->volume_members = stored ? stored->members : 0;
    }
    SetText(Raw(RaidDriverText::VolumeName), stored ? RaidVolumeName(volume) : u"");
    SetText(Raw(RaidDriverText::VolumeLevel), stored ? RaidLevelText(stored->level) : u"");
    SetText(Raw(RaidDriverText::VolumeSize),
            stored ? RaidSizeText(RaidVolumeSizeMb(*stored)) : u"");
    SetText(Raw(RaidDriverText::VolumeStatus), stored ? u"Normal" : u"");
    return EFI_SUCCESS;
  }

  NewVolume new_volume_;
};

// The wizard's own request, from before its reset, switches the controller over.
EFI_STATUS TakeRaidModeRequest() {
  const auto request = platform::ReadVariableAs<WizardRaidRequest>(kWizardRaidFlag);
  if (!request || *request != WizardRaidRequest::EnableRaid) return EFI_SUCCESS;
  uint32_t attributes = 0;
  auto setup = TRY(
      platform::ReadVariableAs<SetupVariable>(platform::kVariableOf<SetupVariable>, &attributes));
  if (setup.sata_mode == SataMode::Raid) return EFI_SUCCESS;
  setup.sata_mode = SataMode::Raid;
  Log(u"RAID: the controller is now in RAID mode");
  return platform::WriteVariableAs(platform::kVariableOf<SetupVariable>, attributes, setup);
}

}  // namespace

EFI_STATUS StartRaidDriver() {
  TRY(TakeRaidModeRequest());
  const auto setup = TRY(platform::ReadRecordVariable<SetupVariable>());
  if (setup.sata_mode != SataMode::Raid) return EFI_SUCCESS;
  TRY(platform::WriteVariableAs(kConfig, platform::kStoredVariable, ControllerView()));
  RaidDriver& driver = Resident<RaidDriver>();
  TRY(driver.Register(form::kFormSetGuid, form::kPackageList, form::kVariables));
  driver.ShowController();
  return EFI_SUCCESS;
}

EFI_STATUS OpenRaidWizard() {
  TRY(platform::WriteVariableAs(kWizardRaidFlag, platform::kStoredVariable,
                                WizardRaidRequest::OpenRaidTab));
  Runtime().ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace board
