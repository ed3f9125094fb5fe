#pragma once

#include "base/guid.h"

namespace settings {

// The kinds of GUID-defined section that are opened in a firmware image, where the platform has an
// extraction protocol for them.
inline constexpr Guid kSectionFormats[] = {
    Guid{"FC1BCDB0-7D31-49AA-936A-A4600D9DD083"},  // CRC-32
    Guid{"A31280AD-481E-41B6-95E8-127F4C984779"},  // The standard compression, with a wider window
    Guid{"EE4E5898-3914-4259-9D6E-DC7BD79403CF"},  // LZMA
    Guid{"D42AE6BD-1352-4BFB-909A-CA72A6EAE889"},  // LZMA behind the x86 branch filter
    Guid{"3D532050-5CDA-4FD0-879E-0F7F630D5AFB"},  // Brotli
    Guid{"A7717414-C616-4977-9420-844712A735BF"},  // Signed with RSA-2048 and SHA-256
    Guid{"0F9D89E8-9259-4F76-A5AF-0C89E34023DF"},  // Signed contents
};

}  // namespace settings
