/*
 * Puts signature databases and mode variables into the machine's variable store, opens the Secure
 * Boot page through setup, and compares the texts on it with those contents. The variables are
 * written before setup is entered, and entering setup again within one test shows whether the page
 * follows a change. The key lists are built from three certificates, so that a database can hold
 * its defaults, other keys or a mixture. The last test varies the modes and leaves the databases
 * alone.
 */
#include <string>

#include "base/byte_writer.h"
#include "boot/secure_boot/signature_lists.h"
#include "platform/firmware/variables.h"
#include "protocols/secure_boot_variables.h"
#include "tests/support/paths.h"
#include "tests/support/setup_fixture.h"

namespace {

using platform::VariableName;

constexpr uint32_t kAuthenticatedVariable = 0x27;

// One X.509 signature list with a single entry, made of a zero owner GUID and the certificate. A
// certificate of 64 bytes gives an entry of 80 and a list of 108. A header size other than 0 goes
// into the field only: no header bytes are written and the total does not grow.
Bytes List(ByteSpan certificate, uint32_t header_size = 0) {
  const uint32_t size = sizeof(Guid) + certificate.size();
  ByteWriter list;
  list.Write(boot::kX509Certificate).U32(28 + size).U32(header_size).U32(size);
  return list.Zeros(sizeof(Guid)).Append(certificate).Take();
}

Bytes Joined(ByteSpan first, ByteSpan second) {
  return ByteWriter().Append(first).Append(second).Take();
}

struct Modes {
  uint8_t setup, audit, deployed, vendor_keys;
};

class SecureBootPage : public tests::SetupTest {
 protected:
  // The name must be one of kKeyDatabases, because the search result is dereferenced without a
  // check. Empty defaults leave the default variable as an earlier call stored it, so a later call
  // can replace the keys alone.
  void Keys(const char16_t* name, ByteSpan keys, ByteSpan defaults = {}) {
    const KeyDatabase& database =
        *std::find_if(std::begin(kKeyDatabases), std::end(kKeyDatabases),
                      [&](const KeyDatabase& each) { return std::u16string(each.name) == name; });
    machine.variables().Set({database.name, database.vendor}, kAuthenticatedVariable, keys);
    if (!defaults.empty()) {
      machine.variables().Set({database.default_name, kGlobalVariableGuid}, kPlatformState,
                              defaults);
    }
  }

  // A platform sets the defaults and the modes on every boot; the host firmware keeps them stored.
  static constexpr uint32_t kPlatformState = platform::kStoredRuntimeVariable;

  bool OpenPageWith(const Modes& modes) {
    // Each value is stored as one byte. SecureBoot is derived and not passed in: it is 1 only when
    // setup and audit are both 0.
    const auto set = [&](const char16_t* name, uint8_t value) {
      machine.variables().Set({name, kGlobalVariableGuid}, kPlatformState, BytesOf(value));
    };
    set(u"SetupMode", modes.setup);
    set(u"SecureBoot", modes.setup == 0 && modes.audit == 0);
    set(u"AuditMode", modes.audit);
    set(u"DeployedMode", modes.deployed);
    set(u"VendorKeys", modes.vendor_keys);
    return EnterSetup() && GoToTab("Boot") && Activate("Secure Boot");
  }

  const Bytes factory_ = List(Bytes(64, 1));
  const Bytes own_ = List(Bytes(64, 2));
  const Bytes sample_ =
      List(tests::ReadWholeFile(tests::SourcePath("resources/secure_boot/sample_kek.der")));
};

TEST_F(SecureBootPage, TheFirstEntryOfEachBootShowsWhatTheKeyDatabasesHold) {
  Keys(u"PK", factory_, factory_);
  Keys(u"KEK", Joined(factory_, sample_), factory_);
  Keys(u"db", Joined(factory_, own_), factory_);
  // All that dbx holds here is also in its defaults, yet the page is expected to say no more than
  // "Installed" for it.
  Keys(u"dbx", own_, Joined(own_, factory_));
  ASSERT_TRUE(OpenPageWith({.setup = 0, .audit = 0, .deployed = 0, .vendor_keys = 0}));
  EXPECT_EQ(ValueOf("Platform Key (PK)"), "Factory keys");
  EXPECT_EQ(ValueOf("Key Exchange Keys (KEK)"), "Test key: do not trust");
  EXPECT_EQ(ValueOf("Allowed Signatures (db)"), "Factory and own keys");
  EXPECT_EQ(ValueOf("Forbidden Signatures (dbx)"), "Installed");
  EXPECT_EQ(ValueOf("Timestamp Signatures (dbt)"), "Not Installed");
  SavePicture("secure_boot_keys");

  // Changed while the machine was off, or by the operating system.
  Keys(u"db", factory_);
  Keys(u"KEK", factory_);
  ASSERT_TRUE(OpenPageWith({.setup = 0, .audit = 0, .deployed = 0, .vendor_keys = 1}));
  EXPECT_EQ(ValueOf("Allowed Signatures (db)"), "Factory keys");
  EXPECT_EQ(ValueOf("Key Exchange Keys (KEK)"), "Factory keys");
}

TEST_F(SecureBootPage, ARefusedDatabaseLeavesThePageSayingWhichDatabasesExist) {
  Keys(u"PK", factory_, factory_);
  // The sizes contradict each other: 108 bytes less 28 of list header and 4 of signature header
  // leave 76, which is no multiple of the 80-byte entry. PK equals its defaults and still reads
  // "Installed", so one bad database takes the finer wording from the others too.
  Keys(u"KEK", List(Bytes(64), /*header_size=*/4), factory_);
  ASSERT_TRUE(OpenPageWith({.setup = 0, .audit = 0, .deployed = 0, .vendor_keys = 0}));
  EXPECT_EQ(ValueOf("Platform Key (PK)"), "Installed");
  EXPECT_EQ(ValueOf("Key Exchange Keys (KEK)"), "Installed");
  EXPECT_EQ(ValueOf("Allowed Signatures (db)"), "Not Installed");
}

TEST_F(SecureBootPage, ThePageNamesTheModeAndWhetherVendorKeysAreInForce) {
  struct Case {
    Modes modes;
    const char* state;
    const char* mode;
    const char* vendor_keys;
  };
  const Case kCases[] = {
      {{.setup = 1, .audit = 0, .deployed = 0, .vendor_keys = 0},
       "Disabled",
       "Setup Mode",
       "Not Active"},
      {{.setup = 0, .audit = 0, .deployed = 0, .vendor_keys = 1}, "Enabled", "User Mode", "Active"},
      {{.setup = 1, .audit = 1, .deployed = 0, .vendor_keys = 0},
       "Disabled",
       "Audit Mode",
       "Not Active"},
      {{.setup = 0, .audit = 0, .deployed = 1, .vendor_keys = 1},
       "Enabled",
       "Deployed Mode",
       "Active"},
  };
  for (const Case& each : kCases) {
    ASSERT_TRUE(OpenPageWith(each.modes)) << each.mode;
    EXPECT_EQ(ValueOf("Secure Boot State"), each.state) << each.mode;
    EXPECT_EQ(ValueOf("System Mode"), each.mode);
    EXPECT_EQ(ValueOf("Vendor Keys"), each.vendor_keys) << each.mode;
  }
  SavePicture("secure_boot_modes");
}

}  // namespace
