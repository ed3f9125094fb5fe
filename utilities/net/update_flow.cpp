#include "utilities/net/update_flow.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/resident.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/launcher.h"
#include "frontend/session/resume_requests.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/edit_box.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "protocols/post_manager.h"
#include "settings/board_identity.h"
#include "settings/online_update.h"
#include "uefi/ip4_config.h"
#include "uefi/ip4_config2.h"
#include "utilities/flash/flash_page.h"
#include "utilities/net/connection_page.h"
#include "utilities/net/dhcp_result.h"
#include "utilities/net/download_progress.h"
#include "utilities/net/download_protocol.h"
#include "utilities/net/http_instance.h"
#include "utilities/net/net_io.h"
#include "utilities/net/network_stack_switch.h"
#include "utilities/net/point_to_point.h"
#include "utilities/net/pppoe_config.h"
#include "utilities/net/pppoe_service.h"
#include "utilities/net/update_addresses.h"
#include "utilities/net/update_protocols.h"
#include "utilities/net/wait_screen.h"
#include "utilities/pages/busy_note.h"

namespace utilities::net {
namespace {

using namespace frontend;
using platform::WideSPrint;

enum class EndCode : uint8_t {
  NotStarted = 0,
  ConnectionFailed = 1,
  IndexFailed = 2,
  DownloadFailed = 3,
  UpToDate = 4,
};

constexpr platform::VariableName kFtmActiveFlag{u"FTMActiveFlag", kFrontEndVariableGuid};
constexpr int kDnsRetries = 2;

// The running firmware's version as the index numbers it: its two parts read as one decimal.
uint64_t CurrentFirmwareVersion() {
  uint64_t version = 0;
  for (const char* part : {settings::kFirmwareVersionMajor, settings::kFirmwareVersionMinor}) {
    for (const char* c = part; *c >= '0' && *c <= '9'; ++c) version = version * 10 + (*c - '0');
  }
  return version;
}

// What stays while the driver runs: a connection made once serves later attempts too.
struct OnlineUpdateState {
  ConnectionMethod method = ConnectionMethod::None;
  size_t handle_index = 0;
  bool connected = false;
  ConnectionMethod connected_method = ConnectionMethod::None;
  std::string server_host;
  std::string index_folder;
  std::array<uint16_t, kOctetCount> fixed_octets{};
  EFI_IPv4_ADDRESS http_station{};
  EFI_IPv4_ADDRESS http_mask{};
  EFI_IPv4_ADDRESS fixed_gateway{};
  EFI_IPv4_ADDRESS dns_server_entry{};
  EFI_IPv4_ADDRESS pppoe_local{};
  EFI_IPv4_ADDRESS pppoe_peer{};
  EFI_IP4_IPCONFIG_DATA ip_config{};
  PoolPtr<EFI_IP4_ROUTE_TABLE> route_table;  // Of ip_config.
  std::string download_path;
  PPPOEService* pppoe_instance = nullptr;
  std::unique_ptr<PppoeConfigData> pppoe_config;
  DnsInstanceData* dns = nullptr;
  HttpInstanceData* http = nullptr;
};

OnlineUpdateState& State() { return Resident<OnlineUpdateState>(); }

// The pages of one setup run.
struct UpdatePages {
  ConnectionView view;
  ConnectionActions actions;
  Ref<LayoutNode> page;
};
UpdatePages& Pages() { return InSession<UpdatePages>(); }
ConnectionView& View() { return Pages().view; }

LayoutNode* NodeOf(NodeId id) { return Pages().page ? Pages().page->FindNodeById(id) : nullptr; }

void ShowPanel(ConnectionPanel panel, NodeId focus) {
  View().panel = panel;
  RefreshNow(Pages().page.get());
  ShowPage(*Pages().page, NodeOf(focus));
  // Each panel asks or tells something: only what comes once it is on the screen answers it. A
  // wait that runs drops the input itself when it ends, and reads Esc meanwhile.
  gui::GuiApplication& application = gui::GetGuiApplication();
  if (application.IsInputHeld()) return;
  DrawNow();
  application.DiscardInput();
}

void ShowBusy(bool busy) {
  View().busy = busy;
  // The sign and the method buttons, which the wait has disarmed. Not the whole page: the account
  // boxes would be read back from the state before their text has reached it.
  if (LayoutNode* tile = NodeOf(ConnectionNode::DhcpButton)) RefreshNow(tile->parent());
  LayoutNode* node = NodeOf(ConnectionNode::BusySign);
  RefreshNow(node);
  if (auto* sign = node != nullptr ? node->WidgetAs<gui::CAnimatedImage>() : nullptr) {
    sign->SetSpinnerImage(static_cast<uint16_t>(ImageId::Spinner));
    sign->SetRunning(busy);
  }
}

// The handles that a protocol reports, copied out of its pool array.
template <typename Protocol, typename Operation>
Result<std::vector<EFI_HANDLE>> DevicesOf(Protocol* protocol, Operation operation) {
  if (protocol == nullptr) return Error(EFI_NOT_STARTED);
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  TRY(operation(protocol, &count, &handles));
  std::vector<EFI_HANDLE> devices(handles, handles + count);
  if (handles != nullptr) Boot().FreePool(handles);
  if (devices.empty()) return Error(EFI_NOT_FOUND);
  return devices;
}

// The device of the attempt's handle index; every layer uses the same one.
Result<EFI_HANDLE> ChosenDevice(const std::vector<EFI_HANDLE>& devices) {
  if (State().handle_index >= devices.size()) return Error(EFI_NOT_FOUND);
  return devices[State().handle_index];
}

void EndInternetUpdate(EndCode code);

EFI_STATUS Fail(const char16_t* text, EFI_STATUS status, EndCode code) {
  Trace(text, status);
  EndInternetUpdate(code);
  return status;
}

void KeepIpConfig(const EFI_IP4_IPCONFIG_DATA& config) {
  State().ip_config = config;
  State().route_table.reset(config.RouteTable);
}

EFI_STATUS ConnectByDhcp() {
  OnlineUpdateState& state = State();
  KESTO_CABLE_PROTOCOL* cable = OpenedProtocols().cable;
  const auto devices = DevicesOf(cable, cable->DeviceHandle);
  if (!devices)
    return Fail(u"kestocable->DeviceHandle = %r", devices.status(), EndCode::NotStarted);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (state.handle_index = 0; state.handle_index < std::min<size_t>(devices->size(), 2);
       ++state.handle_index) {
    EFI_IP4_IPCONFIG_DATA config{};
    status = cable->Start(cable, (*devices)[state.handle_index], &config);
    if (!IsError(status)) {
      KeepIpConfig(config);
      return EFI_SUCCESS;
    }
    if (WaitGivenUp()) break;
  }
  state.handle_index = 0;
  return Fail(u"kestocable->Start = %r", status, EndCode::NotStarted);
}

// Each UTF-16 unit's low byte, up to the end or the room.
uint8_t Narrow(const std::u16string& text, char (&field)[PppoeConfigData::kLoginBytes]) {
  size_t length = 0;
  for (; length < text.size() && length + 1 < sizeof(field) && text[length] != 0; ++length) {
    field[length] = static_cast<char>(text[length] & 0xFF);
  }
  field[length] = 0;
  return static_cast<uint8_t>(length);
}

std::u16string TypedText(ConnectionNode id) {
  LayoutNode* node = NodeOf(id);
  auto* box = node != nullptr ? node->WidgetAs<gui::CEditBox>() : nullptr;
  return box != nullptr ? box->GetEditText() : std::u16string();
}

EFI_STATUS ConnectByPppoe() {
  OnlineUpdateState& state = State();
  KESTO_PPPOE_PROTOCOL* pppoe = OpenedProtocols().pppoe;
  const auto devices = DevicesOf(pppoe, pppoe->DeviceHandle);
  if (!devices)
    return Fail(u"kestopppoe->DeviceHandle = %r", devices.status(), EndCode::NotStarted);
  state.pppoe_config = std::make_unique<PppoeConfigData>();
  PppoeConfigData& config = *state.pppoe_config;
  config.login_name_length = Narrow(TypedText(ConnectionNode::Account), config.Login_Name);
  config.login_password_length = Narrow(TypedText(ConnectionNode::Password), config.Login_Password);

  const size_t count = std::min<size_t>(devices->size(), 2);
  EFI_STATUS status = EFI_NOT_FOUND;
  // Nothing of a failed attempt stays behind to send or wait.
  const auto stop = [&] {
    pppoe->PPPOE_Stop(pppoe, state.pppoe_instance);
    state.pppoe_instance = nullptr;
  };
  for (state.handle_index = 0; state.handle_index < count; ++state.handle_index) {
    // A wait that the user gave up ends the attempt on every card.
    const auto last = [&] { return state.handle_index + 1 == count || WaitGivenUp(); };
    state.pppoe_instance = nullptr;
    status =
        pppoe->PPPOEInit(pppoe, (*devices)[state.handle_index], &state.pppoe_instance, &config);
    if (IsError(status)) {
      if (last()) return Fail(u"kestopppoe->PPPOEInit = %r", status, EndCode::NotStarted);
      continue;
    }
    status = pppoe->Discovery(pppoe, state.pppoe_instance);
    if (IsError(status)) {
      stop();
      if (!last()) continue;
      if (count == 2) return Fail(u"kestopppoe->Discovery = %r", status, EndCode::ConnectionFailed);
      return Fail(u"kestopppoe->PPPOEInit = %r", status, EndCode::NotStarted);
    }
    status =
        pppoe->Session(pppoe, state.pppoe_instance, &state.pppoe_local, &state.dns_server_entry);
    if (!IsError(status)) {
      state.pppoe_peer = state.pppoe_instance->peer_address();
      return EFI_SUCCESS;
    }
    stop();
    if (last()) return Fail(u"kestopppoe->Session = %r", status, EndCode::ConnectionFailed);
  }
  return status;
}

EFI_IPv4_ADDRESS FixedAddress(size_t which) {
  const auto& octets = State().fixed_octets;
  std::u16string text = WideSPrint(u"%d.%d.%d.%d", octets[which * 4], octets[which * 4 + 1],
                                   octets[which * 4 + 2], octets[which * 4 + 3]);
  EFI_IPv4_ADDRESS address{};
  OpenedProtocols().http->StrToIpv4(text.data(), &address);
  return address;
}

void UseFixedAddresses() {
  OnlineUpdateState& state = State();
  state.http_station = FixedAddress(0);
  state.http_mask = FixedAddress(1);
  state.fixed_gateway = FixedAddress(2);
  state.dns_server_entry = FixedAddress(3);
}

EFI_IP4_IPCONFIG_DATA* RouteConfiguration() { return &State().ip_config; }

EFI_STATUS ResolveServer() {
  OnlineUpdateState& state = State();
  KESTO_DNS_PROTOCOL* dns = OpenedProtocols().dns;
  const auto devices = DevicesOf(dns, dns->DNSDeviceHandle);
  const auto device =
      devices ? ChosenDevice(*devices) : Result<EFI_HANDLE>(Error(devices.status()));
  if (!device) {
    Boot().CloseProtocol(OpenedProtocols().handle, &KESTO_DNS_PROTOCOL::kGuid,
                         engine::State().image_handle, OpenedProtocols().handle);
    return Fail(u"kestodns->DNSDeviceHandle = %r", device.status(), EndCode::ConnectionFailed);
  }
  UpdateAddresses& addresses = Addresses();
  switch (state.method) {
    case ConnectionMethod::Dhcp:
      addresses.dns_server = settings::kPublicDnsServer;
      addresses.dns_station = state.ip_config.StationAddress;
      state.http_mask = state.ip_config.SubnetMask;
      break;
    default: {
      const bool pppoe = state.method == ConnectionMethod::Pppoe;
      addresses.dns_server = state.dns_server_entry;
      const Ipv4Settings settings =
          pppoe ? PointToPointSettings(state.pppoe_local, state.pppoe_peer)
                : Ipv4Settings{state.http_station, state.http_mask, state.fixed_gateway};
      EFI_IP4_IPCONFIG_DATA config{};
      if (IsError(FillIpConfig(settings, config))) {
        return Fail(u"kestodns->DNSInit = %r", EFI_OUT_OF_RESOURCES, EndCode::ConnectionFailed);
      }
      KeepIpConfig(config);
      state.http_mask = settings.subnet_mask;
      addresses.dns_station = settings.station;
      break;
    }
  }
  // A network that named no server of its own is asked through the public one.
  if (addresses.dns_server == EFI_IPv4_ADDRESS{}) addresses.dns_server = settings::kPublicDnsServer;

  for (int retry = 0;; ++retry) {
    EFI_STATUS status = dns->DNSInit(dns, &state.dns, &state.http_mask);
    if (IsError(status)) return Fail(u"kestodns->DNSInit = %r", status, EndCode::ConnectionFailed);
    status = dns->DNSConnect(dns, *device, RouteConfiguration(), state.dns);
    if (IsError(status)) {
      return Fail(u"kestodns->DNSConnect = %r", status, EndCode::ConnectionFailed);
    }
    status = dns->GetIPbyName(dns, state.dns, state.server_host.data());
    if (!IsError(status)) return EFI_SUCCESS;
    if (status == EFI_TIMEOUT && retry < kDnsRetries) {
      addresses.dns_server = settings::kPublicDnsServer;
      continue;
    }
    Trace(u"kestodns->GetIPbyName = %r", status);
    // A fixed-address attempt may go on with the other interface.
    if (state.method == ConnectionMethod::FixedIp) return status;
    EndInternetUpdate(EndCode::ConnectionFailed);
    return status;
  }
}

EFI_STATUS ConnectToServer() {
  OnlineUpdateState& state = State();
  KESTO_HTTP_PROTOCOL* http = OpenedProtocols().http;
  const auto devices = DevicesOf(http, http->DeviceHandle);
  const auto device =
      devices ? ChosenDevice(*devices) : Result<EFI_HANDLE>(Error(devices.status()));
  if (!device)
    return Fail(u"kestohttp->DeviceHandle = %r", device.status(), EndCode::ConnectionFailed);
  if (state.method == ConnectionMethod::Dhcp) {
    state.http_station = state.ip_config.StationAddress;
    state.http_mask = state.ip_config.SubnetMask;
  } else if (state.method == ConnectionMethod::Pppoe) {
    state.http_station = state.pppoe_local;
    state.http_mask = state.ip_config.SubnetMask;
  }
  EFI_STATUS status = http->HTTPInit(http, &state.http, &state.http_station, &state.http_mask);
  if (IsError(status)) return Fail(u"kestohttp->HTTPInit = %r", status, EndCode::ConnectionFailed);
  status = http->HTTPConnect(http, *device, RouteConfiguration(), state.http);
  if (IsError(status))
    return Fail(u"kestohttp->HTTPConnect = %r", status, EndCode::ConnectionFailed);
  http->HttpInstance = state.http;
  OpenedProtocols().download->HttpInstance = state.http;
  return EFI_SUCCESS;
}

EFI_STATUS ConnectNetwork() {
  OnlineUpdateState& state = State();
  const UpdateProtocols& protocols = OpenedProtocols();
  if (protocols.cable == nullptr || protocols.pppoe == nullptr || protocols.dns == nullptr ||
      protocols.http == nullptr || protocols.download == nullptr) {
    return Fail(u"Open update protocols = %r", EFI_NOT_STARTED, EndCode::NotStarted);
  }
  if (state.method == ConnectionMethod::Dhcp) {
    TRY(ConnectByDhcp());
  } else if (state.method == ConnectionMethod::Pppoe) {
    TRY(ConnectByPppoe());
  } else {
    UseFixedAddresses();
  }
  TRY(ResolveServer());
  TRY(ConnectToServer());
  state.connected = true;
  state.connected_method = state.method;
  return EFI_SUCCESS;
}

void FetchUpdateIndex() {
  OnlineUpdateState& state = State();
  std::string path = "/firmware/idx" + state.index_folder + settings::kUpdateModelName + ".idx";
  KESTO_HTTP_PROTOCOL* http = OpenedProtocols().http;
  if (IsError(http->GET_Idx(http, state.http, state.server_host.data(), path.data()))) {
    return EndInternetUpdate(EndCode::IndexFailed);
  }
  SetInternetOnline(true);
  const UpdateIndexEntry& newest = state.http->index.newest;
  if (newest.version <= CurrentFirmwareVersion() || newest.name.empty()) {
    return EndInternetUpdate(EndCode::UpToDate);
  }
  state.download_path = DownloadPathOf(newest);
  View().latest_name = newest.name;
  View().pending = ConnectionMethod::None;
  View().downloading = false;
  ShowMainPage();
  ShowPanel(ConnectionPanel::LatestFile, ConnectionNode::DownloadButton);
}

void StopConnection() {
  OnlineUpdateState& state = State();
  const ConnectionMethod method = state.connected ? state.connected_method : state.method;
  if (method == ConnectionMethod::Dhcp && OpenedProtocols().cable != nullptr) {
    OpenedProtocols().cable->Stop(OpenedProtocols().cable);
  } else if (method == ConnectionMethod::Pppoe && state.pppoe_instance != nullptr) {
    OpenedProtocols().pppoe->PPPOE_Stop(OpenedProtocols().pppoe, state.pppoe_instance);
    state.pppoe_instance = nullptr;
  }
  if (state.http != nullptr) {
    OpenedProtocols().http->HTTPDisconnect(OpenedProtocols().http, state.http);
  }
}

void EndInternetUpdate(EndCode code) {
  OnlineUpdateState& state = State();
  View().result = {StringId::ConnectionFailed, StringId::CheckNetworkConnection};
  if (code == EndCode::IndexFailed || code == EndCode::DownloadFailed) {
    View().result = {StringId::UpdateFileNotFound, StringId::ServerConnectionFailed};
  }
  if (code == EndCode::UpToDate)
    View().result = {StringId::UpToDateMark, StringId::AlreadyUpToDate};
  if (code != EndCode::UpToDate && code != EndCode::NotStarted) {
    StopConnection();
    if (state.connected) SetInternetOnline(false);
    state.connected = false;
  }
  View().pending = ConnectionMethod::None;
  View().downloading = false;
  ForgetCapsuleInfo();
  ShowMainPage();
  ShowPanel(ConnectionPanel::Result, ConnectionNode::ResultOk);
}

// Whoever flashes from memory now should know that a stick holds no copy for another time.
void CopyToSticks(const HttpInstanceData& http) {
  std::optional<BusyNote> saving(std::in_place, StringId::SavingCopy, u"");
  const UsbCopies copies = CopyFileToUsb(http, true);
  RereadFolder();
  saving.reset();
  if (copies.missing.empty()) return;
  std::u16string names;
  for (const std::u16string& name : copies.missing) names += (names.empty() ? u"" : u", ") + name;
  ShowMessageBoxIdText(
      StringId::DownloadSucceeded,
      platform::WideSPrint(engine::GetEngineString(StringId::UsbCopyFailed), names), BoxType::Ok,
      EarlyInput::Dropped);
}

void DownloadAndFlash() {
  OnlineUpdateState& state = State();
  View().downloading = true;
  RefreshNow(Pages().page.get());
  DrawNow();
  void* image = nullptr;
  size_t size = 0;
  EFI_STATUS status = EFI_SUCCESS;
  {
    const WaitScreen waiting(nullptr);
    const DownloadProgress progress;
    KESTO_DOWNLOAD_PROTOCOL* download = OpenedProtocols().download;
    // The sticks' copies are replaced only by an image that has passed the checks below.
    status = download->Download_File(download, state.server_host.data(), state.download_path.data(),
                                     true, false, &image, &size);
  }
  if (IsError(status) || image == nullptr) return EndInternetUpdate(EndCode::DownloadFailed);
  View().downloading = false;
  OfferCapsule({static_cast<const uint8_t*>(image), size},
               engine::GetEngineString(StringId::DownloadSucceeded),
               [&state] { CopyToSticks(*state.http); });
  ShowMainPage();
}

void InstallAndConnect() {
  const WaitScreen waiting(ShowBusy);
  InstallUpdateNetProtocols();
  if (!IsError(ConnectNetwork())) FetchUpdateIndex();
}

// Counts the interfaces that can take a fixed address: those of the first configuration
// protocol, or on current firmware, of its successor.
size_t FixedAddressInterfaces() {
  size_t count = HandlesWith<EFI_IP4_CONFIG_PROTOCOL>().size();
  if (count == 0) count = HandlesWith<EFI_IP4_CONFIG2_PROTOCOL>().size();
  return count;
}

void ConnectWithFixedAddress() {
  OnlineUpdateState& state = State();
  for (size_t i = 0; i < kOctetCount; ++i) {
    if (LayoutNode* node = NodeOf(NodeId(ConnectionNode::Octet)[i])) {
      if (node->widget() != nullptr) node->widget()->OnAction(EngineAction::Enter);
    }
  }
  const WaitScreen waiting(ShowBusy);
  InstallUpdateNetProtocols();
  const size_t interfaces = FixedAddressInterfaces();
  if (interfaces == 0) {
    Trace(u"Locate Handle Buffer support Ip4 Config = %r\n", EFI_NOT_FOUND);
    return EndInternetUpdate(EndCode::NotStarted);
  }
  state.handle_index = 0;
  EFI_STATUS status = ConnectNetwork();
  // Whatever failed on the first card, the second gets the whole attempt.
  if (IsError(status) && interfaces == 2 && !WaitGivenUp()) {
    state.handle_index = 1;
    status = ConnectNetwork();
  }
  if (!IsError(status)) return FetchUpdateIndex();
  EndInternetUpdate(EndCode::NotStarted);
}

void OnConnectionDetailsOk() {
  if (State().method == ConnectionMethod::Pppoe) {
    for (const ConnectionNode id : {ConnectionNode::Account, ConnectionNode::Password}) {
      LayoutNode* node = NodeOf(id);
      if (node != nullptr && node->widget() != nullptr) {
        node->widget()->OnAction(EngineAction::Enter);
      }
    }
    InstallAndConnect();
  } else if (State().method == ConnectionMethod::FixedIp) {
    ConnectWithFixedAddress();
  }
}

void TakeMethod(ConnectionMethod method) {
  View().pending = ConnectionMethod::None;
  State().method = method;
  switch (method) {
    case ConnectionMethod::Dhcp:
      State().handle_index = 0;
      return InstallAndConnect();
    case ConnectionMethod::Pppoe:
      return ShowPanel(ConnectionPanel::PppoeAccount, ConnectionNode::Account);
    case ConnectionMethod::FixedIp:
      return ShowPanel(ConnectionPanel::FixedIp, NodeId(ConnectionNode::Octet)[0]);
    case ConnectionMethod::None:
      break;
  }
}

void OnMethodButton(ConnectionMethod method) {
  if (View().pending == method) return TakeMethod(method);
  View().pending = method;
  RefreshNow(Pages().page.get());
}

void OnConnectionNextButton() {
  if (View().pending != ConnectionMethod::None) TakeMethod(View().pending);
}

void BackToTypes() { ShowPanel(ConnectionPanel::Type, ConnectionNode::DhcpButton); }

void BackToUtility() {
  View().panel = ConnectionPanel::Type;
  View().pending = ConnectionMethod::None;
  ShowMainPage();
}

void ChooseServer() {
  OnlineUpdateState& state = State();
  const auto flag = platform::ReadVariableAs<uint8_t>(kFtmActiveFlag);
  const bool factory = !flag || *flag == 1;
  state.server_host = factory ? settings::kUploadServerHost : settings::kDownloadServerHost;
  state.index_folder = factory ? "/staging/" : "/release/";
}

class Route final : public InternetRoute {
  bool EnableNetworkStack() override { return net::EnableNetworkStack(); }
  void StartInternetUpdate() override { net::StartInternetUpdate(); }
};

}  // namespace

void StartInternetUpdate() {
  if (!EnableNetworkStack()) return;
  ChooseServer();
  UpdatePages& pages = Pages();
  pages.view = {};
  pages.view.octets = &State().fixed_octets;
  pages.actions = {
      .choose_method = OnMethodButton,
      .next = OnConnectionNextButton,
      .cancel = BackToUtility,
      .back = BackToTypes,
      .details_ok = OnConnectionDetailsOk,
      .download = DownloadAndFlash,
      .result_ok = BackToUtility,
  };
  pages.page = BuildConnectionPage(pages.view, pages.actions, settings::kPppoeAccountLength,
                                   settings::kPppoePasswordLength);
  BackToTypes();
  if (State().connected) {
    const WaitScreen waiting(ShowBusy);
    FetchUpdateIndex();
  }
}

std::unique_ptr<InternetRoute> MakeInternetRoute() { return std::make_unique<Route>(); }

}  // namespace utilities::net
