#pragma once

#include "base/guid.h"

// The firmware files whose raw sections hold the TrueType fonts of the graphical setup, in the
// order of loading. Each covers every language; the first is the default.
inline constexpr Guid kRegularFontFile{"10131007-9EDD-469F-A07A-6D875C1FF85F"};
inline constexpr Guid kBoldFontFile{"5C617E2E-B148-41C2-A6BA-886BC6A09420"};
inline constexpr Guid kCondensedFontFile{"F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"};
