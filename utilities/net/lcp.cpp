#include "utilities/net/lcp.h"

#include <utility>

#include "base/byte_writer.h"

namespace utilities::net {
namespace {

constexpr uint16_t kDefaultMru = 1492;
constexpr uint16_t kMinimumMru = 576;

Bytes BeU32Bytes(uint32_t value) {
  ByteWriter out;
  out.BeU32(value);
  return out.Take();
}

}  // namespace

LcpOptions::LcpOptions(uint16_t mru, bool send_mru, std::function<uint32_t()> random)
    : random_(std::move(random)), mru_(mru != 0 ? mru : kDefaultMru), send_mru_(send_mru) {
  magic_ = FreshMagic();
}

uint32_t LcpOptions::FreshMagic() {
  for (;;) {
    if (const uint32_t value = random_(); value != 0) return value;
  }
}

Bytes LcpOptions::RequestOptions() {
  Bytes options;
  ByteWriter value;
  if (send_mru_) AppendPppOption(options, kMru, value.BeU16(mru_).bytes());
  if (magic_ != 0) AppendPppOption(options, kMagicNumber, BeU32Bytes(magic_));
  return options;
}

RequestVerdict LcpOptions::CheckRequest(std::span<const PppOption> options) {
  Bytes nak;
  Bytes reject;
  pending_authentication_ = PppAuthentication::None;
  pending_peer_mru_ = 1500;
  for (const PppOption& option : options) {
    switch (option.type) {
      case kMru:
        if (option.value.size() != 2) break;
        pending_peer_mru_ = BeU16At(option.value);
        continue;
      case kAccm:
      case kProtocolCompression:
      case kAddressCompression:
      case kFcsAlternatives:
        continue;
      case kAuthenticationProtocol: {
        const uint16_t asked = option.value.size() >= 2 ? BeU16At(option.value) : 0;
        // CHAP only with MD5: answering another algorithm with MD5 would be refused anyway.
        if (asked == Raw(PppProtocol::Chap) && option.value.size() == 3 &&
            option.value[2] == kChapMd5) {
          pending_authentication_ = PppAuthentication::Chap;
        } else if (asked == Raw(PppProtocol::Pap) && option.value.size() == 2) {
          pending_authentication_ = PppAuthentication::Pap;
        } else {
          const uint8_t pap[] = {0xC0, 0x23};
          AppendPppOption(nak, kAuthenticationProtocol, pap);
        }
        continue;
      }
      case kMagicNumber:
        if (option.value.size() != 4) break;
        // The peer's magic number is ours: a looped-back link, or a coincidence.
        if (BeU32At(option.value) == magic_) {
          AppendPppOption(nak, kMagicNumber, BeU32Bytes(FreshMagic()));
        }
        continue;
      default:
        break;
    }
    reject.insert(reject.end(), option.whole.begin(), option.whole.end());
  }
  if (!nak.empty()) return {PppCode::ConfigureNak, std::move(nak)};
  if (!reject.empty()) return {PppCode::ConfigureReject, std::move(reject)};
  return {PppCode::ConfigureAck, {}};
}

void LcpOptions::CommitRequest() {
  authentication_ = pending_authentication_;
  peer_mru_ = pending_peer_mru_;
}

Bytes LcpOptions::ApplyNak(std::span<const PppOption> options) {
  for (const PppOption& option : options) {
    if (option.type == kMagicNumber && option.value.size() == 4 &&
        BeU32At(option.value) == magic_) {
      magic_ = FreshMagic();
    } else if (option.type == kMru && option.value.size() == 2) {
      // A smaller unit is taken; a larger one would not fit the session.
      const uint16_t suggested = BeU16At(option.value);
      if (suggested >= kMinimumMru && suggested < mru_) mru_ = suggested;
    }
  }
  return {};
}

bool LcpOptions::ApplyReject(std::span<const PppOption> options) {
  for (const PppOption& option : options) {
    if (option.type == kMru) send_mru_ = false;
    if (option.type == kMagicNumber) magic_ = 0;
  }
  return true;
}

}  // namespace utilities::net
