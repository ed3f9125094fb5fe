#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "engine/ifr/form_package.h"
#include "uefi/hii_packages.h"

namespace engine {

// The package lists of the HII database that hold a package of that type.
std::vector<EFI_HII_HANDLE> ListHiiHandles(uint8_t package_type = EFI_HII_PACKAGE_TYPE_ALL);

// The first forms package of a list. Fails when there is none, or when it is malformed or does not
// begin with a form set.
Result<Ref<FormPackage>> GetFormsPackage(EFI_HII_HANDLE handle);

// The package list under which the RAID driver publishes its forms.
inline constexpr Guid kRaidPackageListGuid{"D37BCD57-ABA1-44E6-A92C-898B158F2F59"};

// The index-th package list with kRaidPackageListGuid; EFI_NOT_FOUND when there are fewer.
Result<EFI_HII_HANDLE> FindHiiHandleByPackageGuid(size_t index);

// The device path of the driver that published a package list, as text.
Result<std::u16string> GetHandleDevicePathText(EFI_HII_HANDLE handle);

}  // namespace engine
