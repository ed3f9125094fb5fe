#include "boot/secure_boot/key_state.h"

#include "base/byte_writer.h"
#include "board/hash/hash_service.h"
#include "boot/hooks/working_copy.h"
#include "boot/save/discard.h"
#include "boot/secure_boot/signature_lists.h"
#include "protocols/secure_boot_variables.h"
#include "tests/boot/options_fixture.h"
#include "tests/support/paths.h"

namespace tests {
namespace {

using SecureBootKeys = OptionsTest;

constexpr VariableName kStates{kSecureVarPresentName, kSecureBootSetupGuid};

Bytes List(ByteSpan certificate, std::optional<uint32_t> signature_size = {},
           uint32_t header_size = 0, const Guid& type = boot::kX509Certificate) {
  const uint32_t size = sizeof(Guid) + certificate.size();
  ByteWriter list;
  list.Write(type).U32(28 + size).U32(header_size).U32(signature_size.value_or(size));
  return list.Zeros(sizeof(Guid)).Append(certificate).Take();
}

Bytes Joined(ByteSpan first, ByteSpan second) {
  return ByteWriter().Append(first).Append(second).Take();
}

TEST_F(SecureBootKeys, EachDatabaseIsComparedWithItsDefaultsAndTheFlaggedCertificates) {
  board::StartHashService();
  EnterSetup();
  const Bytes factory = List(Bytes(64, 1));
  const Bytes own = List(Bytes(64, 2));
  const Bytes sample = List(ReadWholeFile(SourcePath("resources/secure_boot/sample_pk.der")));
  const Bytes kStored[] = {Joined(own, Bytes(9)), {},      List(Bytes(64, 1), 5000),
                           Joined(own, factory),  factory, Joined(own, sample)};
  for (size_t i = 0; i < std::size(kStored); ++i) {
    if (!kStored[i].empty()) Plant({kKeyDatabases[i].name, kKeyDatabases[i].vendor}, kStored[i]);
    PlantGlobal(kKeyDatabases[i].default_name, i == 5 ? kStored[i] : factory);
  }

  boot::ReloadSetupValues();
  const Bytes expected{1, 0, 1, 3, 2, 4};
  EXPECT_EQ(firmware.variables().Get(kStates), expected);
  using Shown = std::array<uint8_t, 6>;
  EXPECT_EQ(Copy(*boot::FindWorkingCopy<Shown>(kStates.name, kStates.vendor)), expected);

  Plant({u"KEK", kGlobalVariableGuid}, List(Bytes(64), {}, /*header_size=*/4));
  EXPECT_EQ(boot::UpdateSecureVarPresent(), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(firmware.variables().Get(kStates), expected);
}

TEST_F(SecureBootKeys, MalformedListsAreRefused) {
  const Bytes good = List(Bytes(48), 32);
  EXPECT_EQ(boot::ValidateSignatureLists(good)->at(0).signature_count, 2);
  EXPECT_TRUE(boot::ValidateSignatureLists(List(Bytes(48), 3))->at(0).first_signature.empty());
  const Bytes kRefused[] = {{},
                            Copy(ByteSpan(good).first(20)),
                            Copy(ByteSpan(good).first(good.size() - 1)),
                            List({}),
                            List(Bytes(48), 0),
                            Joined(good, List(Bytes(48), {}, 0, kSecureBootSetupGuid)),
                            Joined(good, Bytes(28)),
                            List(Bytes(0x20001 - 44))};
  for (const Bytes& database : kRefused) {
    EXPECT_EQ(boot::ValidateSignatureLists(database).status(), EFI_SECURITY_VIOLATION)
        << &database - kRefused;
  }
}

}  // namespace
}  // namespace tests
