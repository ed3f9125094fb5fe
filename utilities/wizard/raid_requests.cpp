#include "utilities/wizard/raid_requests.h"

#include <array>
#include <bit>
#include <vector>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "base/services.h"
#include "engine/hii/string_cache.h"
#include "engine/hii/strings.h"
#include "engine/model/hii_packages.h"
#include "engine/state.h"
#include "frontend/session/setup_session.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "protocols/setup_access.h"
#include "uefi/device_path.h"
#include "uefi/hii_config_access.h"
#include "uefi/ifr.h"

namespace utilities {
namespace {

namespace question = raid_question;

// The type code that the driver is sent with its actions, for which it reads no value.
constexpr uint8_t kActionType = 0x0C;
constexpr size_t kMaxTextLength = 256;

// Made at the first request that finds the driver, and dropped with the setup session.
struct RaidConnection {
  const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_HII_HANDLE strings = nullptr;
  // By port: whether the driver last called its disk SATA, or PCIe. A port that it never named
  // either way is not used.
  std::array<std::optional<bool>, kRaidPorts> port_is_sata{};
};

RaidConnection& Connection() { return frontend::InSession<RaidConnection>(); }

// The engine's working copy of the driver's store. It moves when it is saved, so it is looked up
// for each use.
RstHiiConfig* ConfigBuffer() {
  const auto* access = Locate<SETUP_ACCESS_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (access == nullptr || IsError(access->FindVariableByNameGuid(
                               RstHiiConfig::kName, &RstHiiConfig::kGuid, &buffer, &size))) {
    return nullptr;
  }
  return size >= kRstHiiConfigBytesUsed ? static_cast<RstHiiConfig*>(buffer) : nullptr;
}

bool StartsWithDriverNode(EFI_HANDLE handle) {
  const auto* path = ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle);
  if (path == nullptr) return false;
  const auto kind = static_cast<DeviceNodeKind>(path->Type << 8 | path->SubType);
  const size_t length = path->Length[0] | path->Length[1] << 8;
  if (kind != DeviceNodeKind::HardwareVendor || length < sizeof(*path) + sizeof(Guid)) return false;
  return ReadAt<Guid>(ByteSpan(reinterpret_cast<const uint8_t*>(path), length), sizeof(*path))
             .value_or({}) == kRaidDriverPathGuid;
}

bool Connect() {
  RaidConnection& connection = Connection();
  if (connection.access == nullptr) {
    size_t count = 0;
    EFI_HANDLE* buffer = nullptr;
    if (IsError(Boot().LocateHandleBuffer(ByProtocol, &EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid,
                                          nullptr, &count, &buffer))) {
      return false;
    }
    const std::vector<EFI_HANDLE> handles(buffer, buffer + count);
    Boot().FreePool(buffer);
    for (EFI_HANDLE handle : handles) {
      if (!StartsWithDriverNode(handle)) continue;
      const auto* access = ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
      if (access == nullptr || ConfigBuffer() == nullptr) return false;
      connection.access = access;
      break;
    }
  }
  if (connection.strings == nullptr) {
    connection.strings = engine::FindHiiHandleByPackageGuid(0).value_or(nullptr);
  }
  return true;
}

void Callback(EFI_BROWSER_ACTION action, uint16_t id, uint8_t type, uint8_t number) {
  EFI_IFR_TYPE_VALUE value{};
  value.u8 = number;
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  const auto* access = Connection().access;
  access->Callback(access, action, id, type, &value, &request);
}

void Act(uint16_t id) { Callback(EFI_BROWSER_ACTION_CHANGING, id, kActionType, 0); }

// Sets one byte of the store, and tells the driver as the browser would.
void Answer(uint8_t& field, uint16_t id, uint8_t number) {
  field = number;
  Callback(EFI_BROWSER_ACTION_CHANGING, id, EFI_IFR_TYPE_NUM_SIZE_8, number);
  Callback(EFI_BROWSER_ACTION_CHANGED, id, EFI_IFR_TYPE_NUM_SIZE_8, number);
}

std::u16string DriverString(RaidDriverText id) {
  return engine::GetStringBestLanguage(Connection().strings, Raw(id)).value_or(std::u16string());
}

std::u16string Cut(std::u16string text) {
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  return text;
}

// Also learns the kind of the port; a disk of an unknown kind gets no text.
std::optional<std::u16string> DiskText(int port, bool any_kind, RaidPortMode mode) {
  if (Connection().strings == nullptr) return std::nullopt;
  const std::u16string type = DriverString(RaidDriverText::DiskPortType);
  if (type != u"SATA" && type != u"PCIe") return std::nullopt;
  const bool sata = type == u"SATA";
  Connection().port_is_sata[port] = sata;
  if (!any_kind && sata != (mode == RaidPortMode::Sata)) return std::nullopt;
  return Cut(platform::WideSPrint(u"%s %s\n%s, %s", DriverString(RaidDriverText::DiskPort),
                                  DriverString(RaidDriverText::DiskModel),
                                  DriverString(RaidDriverText::DiskSize), type));
}

std::optional<std::u16string> VolumeText(bool with_status) {
  if (Connection().strings == nullptr) return std::nullopt;
  const auto name = DriverString(RaidDriverText::VolumeName);
  const auto level = DriverString(RaidDriverText::VolumeLevel);
  const auto size = DriverString(RaidDriverText::VolumeSize);
  if (!with_status) {
    return Cut(platform::WideSPrint(engine::GetEngineString(StringId::RaidVolumeTextFormat), name,
                                    level, size));
  }
  return Cut(platform::WideSPrint(engine::GetEngineString(StringId::RaidVolumeDetailsFormat), name,
                                  level, size, DriverString(RaidDriverText::VolumeStatus)));
}

void ApplyDiskSelection(RstHiiConfig& config, uint8_t ports) {
  for (int port = 0; port < kRaidPorts; ++port) {
    if ((ports & (1U << port)) == 0) continue;
    Answer(config.port_taken[port], question::OfPort(question::kTakePort, port),
           RstHiiConfig::kPortTaken);
  }
}

// Only the disks that the user confirmed, and that are still offered, go into the volume.
void CreateVolume(RstHiiConfig& config, RaidLevel level, const RaidRequestContext& context) {
  const uint8_t ports =
      SelectDisks(config.offered_ports & context.confirmed_ports, context.mode, DiskLimit(level));
  Act(question::kCreateVolume);
  if (level == RaidLevel::Raid0) {
    ApplyDiskSelection(config, ports);
    Answer(config.new_volume_strip, question::kNewVolumeStrip, RstHiiConfig::kRaid0StripKib);
  } else {
    constexpr RaidLevelCode kCodes[] = {RaidLevelCode::Raid0, RaidLevelCode::Raid1,
                                        RaidLevelCode::Raid5, RaidLevelCode::Raid10};
    const RaidLevelCode code = kCodes[Raw(level)];
    Answer(reinterpret_cast<uint8_t&>(config.new_volume_level), question::kNewVolumeLevel,
           Raw(code));
    ApplyDiskSelection(config, ports);
  }
  Act(question::kCreateNow);
}

bool IsVolume(uint8_t index) { return index < kRaidVolumes; }

void Serve(RaidRequestKind kind, const RaidRequestContext& context, uint8_t index,
           RaidReply& reply) {
  RstHiiConfig* config = ConfigBuffer();
  if (config == nullptr) return;
  using enum RaidRequestKind;
  switch (kind) {
    case CreateRaid0:
      return CreateVolume(*config, RaidLevel::Raid0, context);
    case CreateRaid1:
      return CreateVolume(*config, RaidLevel::Raid1, context);
    case CreateRaid5:
      return CreateVolume(*config, RaidLevel::Raid5, context);
    case CreateRaid10:
      return CreateVolume(*config, RaidLevel::Raid10, context);
    case PortBitmap:
      reply.value = config->disk_ports;
      return;
    case VolumeBitmap:
      reply.value = config->volumes;
      return;
    case DiskText:
    case MemberText:
      if (index >= kRaidPorts) return;
      Act(question::OfPort(kind == DiskText ? question::kDescribeDisk : question::kDescribeMember,
                           index));
      reply.text =
          utilities::DiskText(index, kind == MemberText && context.volume_page_open, context.mode);
      return;
    case VolumeText:
    case MemberBitmap:
    case VolumeName:
    case VolumeDetails:
      break;
    default:
      return;
  }
  if (!IsVolume(index)) return;
  Act(question::OfPort(question::kDescribeVolume, index));
  // The store moves when the driver writes to it.
  config = ConfigBuffer();
  if (config == nullptr) return;
  if (kind == MemberBitmap) reply.value = config->volume_members;
  if (kind == VolumeText || kind == VolumeDetails) {
    reply.text = utilities::VolumeText(kind == VolumeDetails);
  }
  if (kind == VolumeName && Connection().strings != nullptr) {
    reply.text = Cut(DriverString(RaidDriverText::VolumeName));
  }
}

}  // namespace

bool RaidHiiConfigRequest(RaidRequestKind kind, const RaidRequestContext& context, uint8_t index,
                          RaidReply* reply) {
  // The driver may ask the browser for its data from inside its callback.
  const engine::ConfigAccessCall call;
  RaidReply ignored;
  RaidReply& out = reply != nullptr ? *reply : ignored;
  out = {};
  if (!Connect()) return false;
  if (Connection().access != nullptr) Serve(kind, context, index, out);
  return true;
}

bool IsRaidDriverPresent() { return Connect() && Connection().access != nullptr; }

int CountUsableDisks(RaidPortMode mode) {
  return std::popcount(ProposeDisks(RaidLevel::Raid0, mode));
}

uint8_t SelectDisks(uint8_t ports, RaidPortMode mode, int limit) {
  uint8_t chosen = 0;
  int taken = 0;
  for (int port = 0; port < kRaidPorts && (limit == 0 || taken < limit); ++port) {
    const auto sata = Connection().port_is_sata[port];
    if ((ports & (1U << port)) == 0 || !sata || *sata != (mode == RaidPortMode::Sata)) continue;
    chosen |= 1U << port;
    ++taken;
  }
  return chosen;
}

uint8_t ProposeDisks(RaidLevel level, RaidPortMode mode) {
  RaidReply present;
  RaidHiiConfigRequest(RaidRequestKind::PortBitmap, {.mode = mode}, 0, &present);
  const RstHiiConfig* config = Connection().access != nullptr ? ConfigBuffer() : nullptr;
  const uint8_t offered = config != nullptr ? config->offered_ports : 0;
  return SelectDisks(present.value & offered, mode, DiskLimit(level));
}

int DiskLimit(RaidLevel level) {
  constexpr int kLimits[] = {0, 2, 3, 4};
  return kLimits[Raw(level)];
}

RaidRequestKind CreationRequest(RaidLevel level) {
  constexpr RaidRequestKind kKinds[] = {RaidRequestKind::CreateRaid0, RaidRequestKind::CreateRaid1,
                                        RaidRequestKind::CreateRaid5,
                                        RaidRequestKind::CreateRaid10};
  return kKinds[Raw(level)];
}

}  // namespace utilities
