#include "boot/secure_boot/key_state.h"

#include <algorithm>

#include "boot/secure_boot/signature_lists.h"
#include "engine/browser/form_browser.h"
#include "engine/state.h"
#include "platform/firmware/variables.h"
#include "protocols/platform_hash.h"
#include "protocols/secure_boot_variables.h"
#include "settings/flagged_certificates.h"

namespace boot {
namespace {

using KeyStates = std::array<KeyState, std::size(kKeyDatabases)>;

constexpr platform::VariableName kKeyStatesVariable{kSecureVarPresentName, kSecureBootSetupGuid};

bool IsFlagged(const SignatureList& list) {
  auto* hash = Locate<PLATFORM_HASH_PROTOCOL>();
  if (hash == nullptr || (list.type != kX509Certificate && list.type != kRsa2048Key)) return false;
  const uint8_t* data = list.first_signature.data();
  const size_t size = list.first_signature.size();
  std::array<uint8_t, PLATFORM_HASH_PROTOCOL::kSha256Size> digest{};
  const auto& flagged = settings::kFlaggedCertificates;
  return size != 0 &&
         !IsError(
             hash->Hash(hash, &PLATFORM_HASH_PROTOCOL::kSha256, 1, &data, &size, digest.data())) &&
         std::count(std::begin(flagged), std::end(flagged), digest) != 0;
}

bool HoldsFlaggedCertificate(std::span<const SignatureList> lists) {
  constexpr size_t kSmallestExaminedList = 76;
  for (const SignatureList& list : lists) {
    if (list.size < kSmallestExaminedList) break;
    if (IsFlagged(list)) return true;
  }
  return false;
}

bool HoldsDefaults(ByteSpan keys, std::span<const SignatureList> lists, ByteSpan defaults) {
  return std::any_of(lists.begin(), lists.end(), [&](const SignatureList& list) {
    const ByteSpan rest = keys.subspan(list.offset);
    return rest.size() >= defaults.size() && SameBytes(rest.first(defaults.size()), defaults);
  });
}

Result<KeyState> Examine(const KeyDatabase& database) {
  const platform::VariableName variable{database.name, database.vendor};
  if (!platform::VariableExists(variable)) return KeyState::Absent;
  const auto keys = platform::ReadVariableAlloc(variable);
  if (!keys) return KeyState::Present;

  const std::vector<SignatureList> lists = TRY(ValidateSignatureLists(keys->bytes()));
  if (HoldsFlaggedCertificate(lists)) return KeyState::Flagged;
  const auto defaults = platform::ReadVariableAlloc({database.default_name, kGlobalVariableGuid});
  if (!defaults || !HoldsDefaults(keys->bytes(), lists, defaults->bytes()))
    return KeyState::Present;
  return keys->size() > defaults->size() ? KeyState::DefaultsAndMore : KeyState::Defaults;
}

template <typename Value>
void PublishVariable(const platform::VariableName& variable) {
  if (const auto value = platform::ReadVariableAs<Value>(variable)) {
    engine::SetBrowserData(BytesOf(*value), variable.vendor, variable.name);
  }
}

KeyStates FindKeyDatabases() {
  KeyStates states{};
  for (size_t i = 0; i < states.size(); ++i) {
    const bool exists = platform::VariableExists({kKeyDatabases[i].name, kKeyDatabases[i].vendor});
    states[i] = exists ? KeyState::Present : KeyState::Absent;
  }
  return states;
}

}  // namespace

EFI_STATUS UpdateSecureVarPresent() {
  KeyStates states{};
  for (size_t i = 0; i < states.size(); ++i) states[i] = TRY(Examine(kKeyDatabases[i]));
  const EFI_STATUS status =
      platform::WriteVariableAs(kKeyStatesVariable, platform::kVolatileVariable, states);
  PublishSecureBootState();
  return status;
}

EFI_STATUS UpdateSecureVarPresentAtSetupEntry() {
  // Nothing before this on the boot has looked at the databases: what the variable holds now is
  // only the board's empty form variable.
  const EFI_STATUS status = UpdateSecureVarPresent();
  if (IsError(status)) {
    platform::WriteVariableAs(kKeyStatesVariable, platform::kVolatileVariable, FindKeyDatabases());
  }
  return status;
}

void PublishSecureBootState() {
  // The browser takes data only during a callback or while defaults are being loaded.
  const ScopedValue accept_data(engine::State().loading_defaults, true);
  PublishVariable<KeyStates>(kKeyStatesVariable);
  for (const char16_t* mode :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
    PublishVariable<uint8_t>({mode, kGlobalVariableGuid});
  }
}

}  // namespace boot
