#include "utilities/net/zip_member.h"

#include "base/byte_reader.h"
#include "platform/codecs/deflate.h"
#include "platform/firmware/signals.h"

namespace utilities::net {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kFlagEncrypted = 0x0001;

struct [[gnu::packed]] LocalFileHeader {
  uint32_t signature;
  uint16_t version;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint16_t name_length;
  uint16_t extra_length;
};
static_assert(sizeof(LocalFileHeader) == 30);

bool IsForbiddenInName(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ':' || c == '*' || c == '?' ||
         c == '"' || c == '<' || c == '>' || c == '|' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::u16string PlainFileName(std::string_view stored) {
  const size_t cut = stored.find_last_of("/\\");
  const std::string_view name = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
  bool usable = !name.empty() && name.size() <= kMemberNameLimit && name != "." && name != "..";
  for (const char c : name) usable = usable && !IsForbiddenInName(c);
  if (!usable) return kDefaultDownloadName;
  return {name.begin(), name.end()};
}

Result<ZipMember> UnzipFirstMember(ByteSpan archive, size_t size_limit) {
  ByteReader in(archive);
  const auto header = in.Read<LocalFileHeader>();
  if (!header || header->signature != kLocalHeaderSignature) return Error(EFI_VOLUME_CORRUPTED);
  if (header->method != kMethodDeflate || (header->flags & kFlagEncrypted) != 0) {
    return Error(EFI_UNSUPPORTED);
  }
  const ByteSpan name = TRY(in.Bytes(header->name_length));
  TRY(in.Skip(header->extra_length));
  const auto packed = in.Bytes(header->compressed_size);
  // A member written as a stream has its sizes only behind its data.
  if (!packed || header->uncompressed_size == 0) return Error(EFI_VOLUME_CORRUPTED);
  if (header->uncompressed_size > size_limit) return Error(EFI_OUT_OF_RESOURCES);

  ZipMember member{
      .name = PlainFileName({reinterpret_cast<const char*>(name.data()), name.size()}),
      .data = TRY(PoolBuffer::Allocate(header->uncompressed_size)),
  };
  const size_t written = TRY(platform::Inflate(*packed, member.data.mutable_bytes()));
  if (written != header->uncompressed_size) return Error(EFI_VOLUME_CORRUPTED);
  if (const uint32_t crc = platform::Crc32(member.data.bytes()); crc != header->crc32) {
    platform::DebugPrint(platform::DebugLevel::Info, u"Check CRC32 error: %x != %x\n",
                         header->crc32, crc);
    return Error(EFI_CRC_ERROR);
  }
  return member;
}

}  // namespace utilities::net
