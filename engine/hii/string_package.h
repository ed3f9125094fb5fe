#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"
#include "uefi/types.h"

namespace engine {

// The texts of one string package, by id. Ids in blocks that are not read here, such as
// compressed ones, are left out, as are ids that a block skips.
struct StringPackageTexts {
  std::string language;
  std::map<EFI_STRING_ID, std::u16string> texts;
};

// Reads a whole string package, header included. Fails when the header is malformed, and with
// EFI_NOT_FOUND when `language` is given and the package is in another. Blocks past one that cannot
// be read are left out.
Result<StringPackageTexts> ReadStringPackage(ByteSpan package, std::string_view language = {});

}  // namespace engine
