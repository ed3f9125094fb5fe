#include "utilities/net/ipcp.h"

#include <algorithm>

namespace utilities::net {
namespace {

bool IsAddressOption(const PppOption& option) { return option.value.size() == 4; }

Ipv4Address AddressOf(const PppOption& option) {
  Ipv4Address address;
  std::copy_n(option.value.begin(), 4, address.begin());
  return address;
}

bool IsZero(const Ipv4Address& address) {
  return std::all_of(address.begin(), address.end(), [](uint8_t byte) { return byte == 0; });
}

void Append(Bytes& list, const PppOption& option) {
  list.insert(list.end(), option.whole.begin(), option.whole.end());
}

}  // namespace

Bytes IpcpOptions::RequestOptions() {
  Bytes options;
  AppendPppOption(options, kIpAddress, own_address_);
  if (request_primary_dns_) AppendPppOption(options, kPrimaryDns, primary_dns_);
  if (request_secondary_dns_) AppendPppOption(options, kSecondaryDns, secondary_dns_);
  return options;
}

RequestVerdict IpcpOptions::CheckRequest(std::span<const PppOption> options) {
  Bytes reject;
  for (const PppOption& option : options) {
    if (!IsAddressOption(option)) {
      Append(reject, option);
      continue;
    }
    const Ipv4Address address = AddressOf(option);
    switch (option.type) {
      case kIpAddress:
        // The peer announces its own end of the link; ours comes from its answer to our request.
        if (!IsZero(address)) peer_address_ = address;
        break;
      case kPrimaryDns:
      case kSecondaryDns:
        if (IsZero(address)) {
          Append(reject, option);
        } else {
          (option.type == kPrimaryDns ? primary_dns_ : secondary_dns_) = address;
        }
        break;
      default:
        Append(reject, option);
        break;
    }
  }
  if (!reject.empty()) return {PppCode::ConfigureReject, std::move(reject)};
  return {PppCode::ConfigureAck, {}};
}

Bytes IpcpOptions::ApplyNak(std::span<const PppOption> options) {
  Bytes refused;
  for (const PppOption& option : options) {
    const bool known =
        option.type == kIpAddress || option.type == kPrimaryDns || option.type == kSecondaryDns;
    if (!known || !IsAddressOption(option)) {
      Append(refused, option);
      continue;
    }
    if (option.type == kIpAddress) own_address_ = AddressOf(option);
    if (option.type == kPrimaryDns) primary_dns_ = AddressOf(option);
    if (option.type == kSecondaryDns) secondary_dns_ = AddressOf(option);
  }
  return refused;
}

bool IpcpOptions::ApplyReject(std::span<const PppOption> options) {
  bool address_rejected = false;
  for (const PppOption& option : options) {
    if (option.type == kIpAddress) address_rejected = true;
    if (option.type == kPrimaryDns) request_primary_dns_ = false;
    if (option.type == kSecondaryDns) request_secondary_dns_ = false;
  }
  return !address_rejected;
}

void IpcpOptions::Entered(PppState state) {
  // Without an address the link is of no use: LCP goes down with IPCP.
  if (state == PppState::Stopped || state == PppState::Starting) lcp_.SetState(state);
}

}  // namespace utilities::net
