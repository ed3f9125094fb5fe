#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/owners.h"
#include "base/result.h"

// The first member of a ZIP archive, as the update server packs its images: one deflated file
// behind the first local header. Nothing here touches a volume.
namespace utilities::net {

// A name that a member is stored under when its own cannot be used.
inline constexpr char16_t kDefaultDownloadName[] = u"Download.zip";
inline constexpr size_t kMemberNameLimit = 127;

struct ZipMember {
  std::u16string name;  // A plain file name, from the archive or kDefaultDownloadName.
  PoolBuffer data;
};

// Unpacks and checks the first member. EFI_VOLUME_CORRUPTED for an archive shorter than its
// header says, damaged data or a wrong size; EFI_CRC_ERROR for a wrong checksum;
// EFI_UNSUPPORTED for a member that is not deflated; EFI_OUT_OF_RESOURCES above `size_limit`.
Result<ZipMember> UnzipFirstMember(ByteSpan archive, size_t size_limit);

// The last part of a stored path, when it can name a file in a volume's root; else the default.
std::u16string PlainFileName(std::string_view stored);

}  // namespace utilities::net
