#pragma once

#include <cstdint>

#include "base/guid.h"
#include "uefi/runtime_services.h"

inline constexpr Guid kSecureBootSetupGuid{"7B59104A-C00D-4158-87FF-F04D6396A915"};
// The user's choices; the first byte is 1 when secure boot is wanted.
inline constexpr char16_t kSecureBootSetupName[] = u"SecureBootSetup";
// One KeyState for each of kKeyDatabases.
inline constexpr char16_t kSecureVarPresentName[] = u"SecureVarPresent";

enum class KeyState : uint8_t {
  Absent = 0,
  Present = 1,
  Defaults = 2,
  DefaultsAndMore = 3,
  Flagged = 4,  // Holds a certificate that must not be trusted.
};

struct KeyDatabase {
  const char16_t* name;
  Guid vendor;
  const char16_t* default_name;  // A global variable.
};

inline constexpr Guid kImageSecurityDatabaseGuid{"D719B2CB-3D3A-4596-A3BC-DAD00E67656F"};

inline constexpr KeyDatabase kKeyDatabases[] = {
    {u"dbx", kImageSecurityDatabaseGuid, u"dbxDefault"},
    {u"dbt", kImageSecurityDatabaseGuid, u"dbtDefault"},
    {u"dbr", kImageSecurityDatabaseGuid, u"dbrDefault"},
    {u"db", kImageSecurityDatabaseGuid, u"dbDefault"},
    {u"KEK", kGlobalVariableGuid, u"KEKDefault"},
    {u"PK", kGlobalVariableGuid, u"PKDefault"},
};
