// The client's discovery stage: it finds an access concentrator and gets a session from it.

#include <algorithm>
#include <cstring>

#include "platform/firmware/signals.h"
#include "utilities/net/clock_random.h"
#include "utilities/net/pppoe_service.h"

using platform::DebugLevel;
using platform::DebugPrint;
using utilities::net::PppoeCode;
using utilities::net::PppoeFrame;
using utilities::net::PppoeTagType;

namespace {

Bytes HostUniqBytes(uint32_t value) {
  Bytes bytes(sizeof(value));
  std::memcpy(bytes.data(), &value, sizeof(value));  // Host byte order: only we read it back.
  return bytes;
}

bool IsErrorTag(uint16_t type) {
  return type == Raw(PppoeTagType::ServiceNameError) || type == Raw(PppoeTagType::AcSystemError) ||
         type == Raw(PppoeTagType::GenericError);
}

// The clock alone repeats within a second, and firmware clocks often have no finer digits.
uint32_t MagicNumber() {
  static uint32_t drawn = 0;
  return utilities::net::ClockRandom32() ^ (++drawn * 0x9E3779B9u);
}

std::string_view TagName(uint16_t type) {
  if (type == Raw(PppoeTagType::ServiceNameError)) return "Service-Name-Error";
  if (type == Raw(PppoeTagType::AcSystemError)) return "AC-System-Error";
  return "Generic-Error";
}

}  // namespace

ByteSpan PPPOEService::ServiceName() const {
  return {reinterpret_cast<const uint8_t*>(config_.service_name),
          config_.service_name != nullptr ? config_.service_name_length : 0};
}

void PPPOEService::OnDiscoveryFrame(const PppoeFrame& frame) {
  if (!utilities::net::ParsePppoeTags(frame.payload)) {
    DebugPrint(DebugLevel::Info, u"Tags is Invalid\n");
    return;
  }
  const bool broadcast = frame.destination == utilities::net::kBroadcastMac;
  switch (static_cast<PppoeCode>(frame.code)) {
    case PppoeCode::Pado:
      if (frame.session_id != 0) {
        DebugPrint(DebugLevel::Info, u"PADO with nonzero session id\n");
      } else if (broadcast) {
        DebugPrint(DebugLevel::Info, u"PADO Destion is broadcast address\n");
      } else if (state_ != State::PadiSent) {
        DebugPrint(DebugLevel::Info, u"State Error: %d\n", Raw(state_));
      } else {
        OnPado(frame);
      }
      return;
    case PppoeCode::Pads:
      if (broadcast || frame.source != ac_mac_) return;
      if (state_ != State::PadrSent) {
        DebugPrint(DebugLevel::Info, u"State Error: %d\n", Raw(state_));
        return;
      }
      OnPads(frame);
      return;
    case PppoeCode::Padt:
      if (broadcast) {
        DebugPrint(DebugLevel::Info, u"PADT Destion is broadcast address\n");
      } else if (frame.session_id == 0) {
        DebugPrint(DebugLevel::Info, u"PADT with 0 session id\n");
      } else if (state_ == State::Session && frame.session_id == session_id_ &&
                 frame.source == ac_mac_) {
        state_ = State::Terminated;
        outcome_ = Outcome::DiscoveryFailed;
      }
      return;
    default:
      DebugPrint(DebugLevel::Info, u"PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
      return;
  }
}

void PPPOEService::OnPado(const PppoeFrame& frame) {
  const ByteSpan wanted = ServiceName();
  bool service_ok = false;
  bool error = false;
  std::optional<ByteSpan> host_uniq;
  std::optional<ByteSpan> ac_name;
  std::optional<ByteSpan> cookie;
  for (const auto& tag : *utilities::net::ParsePppoeTags(frame.payload)) {
    if (tag.type == Raw(PppoeTagType::ServiceName) && SameBytes(tag.value, wanted)) {
      service_ok = true;
    } else if (tag.type == Raw(PppoeTagType::AcName)) {
      ac_name = tag.value;
    } else if (tag.type == Raw(PppoeTagType::AcCookie)) {
      cookie = tag.value;
    } else if (tag.type == Raw(PppoeTagType::HostUniq)) {
      if (tag.value.size() != 4) {
        DebugPrint(DebugLevel::Info, u"Host-Uniq tag has wrong length: %x\n", tag.value.size());
        return;
      }
      host_uniq = tag.value;
    } else if (IsErrorTag(tag.type)) {
      error = true;
    }
  }
  if (!host_uniq) return DebugPrint(DebugLevel::Info, u"HaveHostUniq = 0\n");
  if (!ac_name) return DebugPrint(DebugLevel::Info, u"ACName == NULL\n");
  if (error) return DebugPrint(DebugLevel::Info, u"ERROR Type\n");
  if (!SameBytes(*host_uniq, HostUniqBytes(host_uniq_))) {
    return DebugPrint(DebugLevel::Info, u"HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n",
                      (*host_uniq)[0], host_uniq_);
  }
  if (!service_ok) return;
  if (!ac_name_.empty() && !SameBytes(ac_name_, *ac_name)) {
    return DebugPrint(DebugLevel::Info, u"AC Name different with earlier record\n");
  }
  if (cookie && !ac_cookie_.empty() && !SameBytes(ac_cookie_, *cookie)) {
    return DebugPrint(DebugLevel::Info, u"AC Cookie different with earlier record\n");
  }
  ac_name_ = Copy(*ac_name);
  if (cookie) ac_cookie_ = Copy(*cookie);
  config_.ac_name = ac_name_.data();
  config_.ac_name_length = static_cast<uint32_t>(ac_name_.size());
  config_.ac_cookie = ac_cookie_.empty() ? nullptr : ac_cookie_.data();
  config_.ac_cookie_length = static_cast<uint32_t>(ac_cookie_.size());
  ac_mac_ = frame.source;
  state_ = State::PadrSent;
  config_.retries = 0;
  SendPadr();
}

void PPPOEService::OnPads(const PppoeFrame& frame) {
  std::optional<ByteSpan> service;
  std::optional<ByteSpan> host_uniq;
  std::optional<uint16_t> error;
  for (const auto& tag : *utilities::net::ParsePppoeTags(frame.payload)) {
    if (tag.type == Raw(PppoeTagType::ServiceName)) {
      if (service) DebugPrint(DebugLevel::Info, u"more than one service name received\n");
      service = tag.value;
    } else if (tag.type == Raw(PppoeTagType::HostUniq)) {
      if (tag.value.size() != 4) return;
      host_uniq = tag.value;
    } else if (IsErrorTag(tag.type)) {
      error = tag.type;
    }
  }
  if (!host_uniq || !service) return;
  if (!SameBytes(*host_uniq, HostUniqBytes(host_uniq_))) {
    return DebugPrint(DebugLevel::Info, u"wrong Host-Uniq: 0x%x\n", (*host_uniq)[0]);
  }
  if (error) return DebugPrint(DebugLevel::Info, u"ErrorType: %a\n", TagName(*error));
  if (frame.session_id == 0) return;
  const ByteSpan wanted = ServiceName();
  if (!wanted.empty() && !SameBytes(*service, wanted)) {
    session_id_ = frame.session_id;
    SendPadt();
    outcome_ = Outcome::DiscoveryFailed;
    Terminate();
    return;
  }
  session_id_ = frame.session_id;
  config_.retries = 0;
  if (EFI_STATUS status = OpenChild(session_, utilities::net::kPppoeSessionType);
      IsError(status) || IsError(Arm(session_))) {
    DebugPrint(DebugLevel::Error, u"Mnp Configuration Data Fail = %r\n", status);
    CloseChild(session_);
    SendPadt();
    outcome_ = Outcome::DiscoveryFailed;
    state_ = State::Idle;
    return;
  }
  state_ = State::Session;
  utilities::net::PppLinkSettings settings;
  settings.mru = config_.mru;
  settings.send_mru = config_.send_mru != 0;
  settings.login_name = {config_.Login_Name, config_.login_name_length};
  settings.login_password = {config_.Login_Password, config_.login_password_length};
  std::copy_n(config_.primary_dns.Addr, 4, settings.primary_dns.begin());
  std::copy_n(config_.secondary_dns.Addr, 4, settings.secondary_dns.begin());
  link_.emplace(*this, settings, MagicNumber);
  config_.ppp_protocol = Raw(utilities::net::PppProtocol::Lcp);
  link_->Start();
}

EFI_STATUS PPPOEService::SendPadi() {
  ++host_uniq_;
  utilities::net::PppoeTagWriter tags;
  TRY(tags.Append(PppoeTagType::ServiceName, ServiceName()));
  TRY(tags.Append(PppoeTagType::HostUniq, HostUniqBytes(host_uniq_)));
  return SendFrame(discovery_,
                   utilities::net::BuildPppoeFrame(utilities::net::kBroadcastMac, own_mac_,
                                                   utilities::net::kPppoeDiscoveryType,
                                                   PppoeCode::Padi, 0, tags.bytes()));
}

EFI_STATUS PPPOEService::SendPadr() {
  ++host_uniq_;
  utilities::net::PppoeTagWriter tags;
  if (!ServiceName().empty()) TRY(tags.Append(PppoeTagType::ServiceName, ServiceName()));
  TRY(tags.Append(PppoeTagType::HostUniq, HostUniqBytes(host_uniq_)));
  if (!ac_cookie_.empty()) TRY(tags.Append(PppoeTagType::AcCookie, ac_cookie_));
  return SendFrame(discovery_, utilities::net::BuildPppoeFrame(ac_mac_, own_mac_,
                                                               utilities::net::kPppoeDiscoveryType,
                                                               PppoeCode::Padr, 0, tags.bytes()));
}

EFI_STATUS PPPOEService::SendPadt() {
  return SendFrame(discovery_, utilities::net::BuildPppoeFrame(ac_mac_, own_mac_,
                                                               utilities::net::kPppoeDiscoveryType,
                                                               PppoeCode::Padt, session_id_, {}));
}
