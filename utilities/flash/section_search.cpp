#include "utilities/flash/section_search.h"

#include <algorithm>
#include <functional>

#include "base/byte_reader.h"
#include "base/services.h"
#include "platform/codecs/lzma.h"
#include "settings/section_formats.h"
#include "uefi/decompress.h"
#include "uefi/firmware_file_format.h"
#include "uefi/guided_section_extraction.h"

namespace utilities {
namespace {

constexpr size_t kVolumeAlignment = 4096;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
// A volume header with a block map of one entry.
constexpr size_t kVolumeHeaderSize = 72;
constexpr uint8_t kErasedState = 0xFF;
// Erased flash behind the last section.
constexpr uint32_t kErasedWord = 0xFFFFFFFF;

// Each nested volume takes two levels, and each packed section one.
constexpr size_t kMaxDepth = 24;
constexpr size_t kMaxUnpackedSize = size_t{64} << 20;
// For all sections of one search together, so that a small file cannot keep it busy for hours.
constexpr size_t kUnpackingBudget = size_t{256} << 20;

constexpr size_t AlignUp(size_t offset, size_t alignment) {
  return (offset + alignment - 1) / alignment * alignment;
}

// A file or a section: its header, and all of it with and without that header.
template <typename Header>
struct Unit {
  Header header;
  ByteSpan whole;
  ByteSpan data;
};
using File = Unit<EFI_FFS_FILE_HEADER>;
using Section = Unit<EFI_COMMON_SECTION_HEADER>;

// A unit is at least as large as its header, so a walk always advances.
template <typename Header>
Result<Unit<Header>> UnitOf(const Header& header, ByteSpan rest, size_t header_size, size_t size) {
  if (size < header_size || size > rest.size()) return Error(EFI_VOLUME_CORRUPTED);
  return Unit<Header>{header, rest.first(size), rest.subspan(header_size, size - header_size)};
}

Result<File> ReadFile(ByteSpan rest) {
  ByteReader in(rest);
  const auto header = TRY(in.Read<EFI_FFS_FILE_HEADER>());
  if (header.State == kErasedState) return Error(EFI_NOT_FOUND);
  const bool is_large = (header.Attributes & FFS_ATTRIB_LARGE_FILE) != 0;
  const uint64_t size = is_large ? TRY(in.U64()) : header.Size;
  return UnitOf(header, rest, in.position(), size);
}

Result<Section> ReadSection(ByteSpan rest) {
  if (ReadAt<uint32_t>(rest).value_or(kErasedWord) == kErasedWord) return Error(EFI_NOT_FOUND);
  ByteReader in(rest);
  const auto header = TRY(in.Read<EFI_COMMON_SECTION_HEADER>());
  const uint32_t size = header.Size == header.kExtendedSize ? TRY(in.U32()) : header.Size;
  return UnitOf(header, rest, in.position(), size);
}

Result<ByteSpan> ReadVolume(ByteSpan rest) {
  const auto header = TRY(ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(rest));
  if (header.Signature != header.kSignature || header.FvLength < sizeof(header)) {
    return Error(EFI_NOT_FOUND);
  }
  return ByteReader(rest).Bytes(header.FvLength);
}

Result<size_t> FirstFileOffset(ByteSpan volume) {
  const auto header = TRY(ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume));
  if (header.HeaderLength != kVolumeHeaderSize) return Error(EFI_UNSUPPORTED);
  if (header.ExtHeaderOffset == 0) return kVolumeHeaderSize;
  const auto extension =
      TRY(ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header.ExtHeaderOffset));
  return AlignUp(size_t{header.ExtHeaderOffset} + extension.ExtHeaderSize, kFileAlignment);
}

// The GUID comes from the image. Were it not checked, the image could have the first operation of
// any installed protocol called in place of an extractor's.
bool IsSectionFormat(const Guid& kind) {
  return std::find(std::begin(settings::kSectionFormats), std::end(settings::kSectionFormats),
                   kind) != std::end(settings::kSectionFormats);
}

// A stream of sections, with the buffer that holds it unless it lies in its parent.
struct Stream {
  ByteSpan sections;
  PoolBuffer buffer;
};

Stream StreamIn(PoolBuffer buffer) { return {buffer.bytes(), std::move(buffer)}; }

// One search. What it unpacks is freed at once unless the match lies inside.
class Search {
 public:
  // Returns whether the search is over.
  using Visitor = std::function<bool(ByteSpan section_data)>;

  bool FindFile(ByteSpan image, const Guid& name);
  bool VisitSections(ByteSpan stream, EFI_SECTION_TYPE type, const Visitor& visit);

  FoundFile found;

 private:
  bool FindFileInVolume(ByteSpan volume, const Guid& name);
  bool VisitNested(Stream stream, EFI_SECTION_TYPE type, const Visitor& visit);
  Result<Stream> DecompressSection(const Section& section);
  Result<Stream> ExtractSection(const Section& section);
  EFI_STATUS Spend(uint64_t size);
  Result<PoolBuffer> Allocate(uint64_t size);

  size_t depth_ = 0;
  size_t budget_ = kUnpackingBudget;
};

bool Search::FindFile(ByteSpan image, const Guid& name) {
  const ScopedValue deeper(depth_, depth_ + 1);
  for (size_t offset = 0; offset < image.size();) {
    const auto volume = ReadVolume(image.subspan(offset));
    if (volume && FindFileInVolume(*volume, name)) return true;
    offset += volume ? volume->size() : kVolumeAlignment;
  }
  return false;
}

bool Search::FindFileInVolume(ByteSpan volume, const Guid& name) {
  const auto search_nested = [&](ByteSpan nested) { return FindFile(nested, name); };
  for (size_t offset = FirstFileOffset(volume).value_or(volume.size()); offset < volume.size();) {
    const auto file = ReadFile(volume.subspan(offset));
    if (!file) break;
    if (file->header.Name == name) {
      found.type = file->header.Type;
      found.body.data = file->data;
      return true;
    }
    if (file->header.Type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE &&
        VisitSections(file->data, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, search_nested)) {
      return true;
    }
    offset += AlignUp(file->whole.size(), kFileAlignment);
  }
  return false;
}

bool Search::VisitSections(ByteSpan stream, EFI_SECTION_TYPE type, const Visitor& visit) {
  if (depth_ >= kMaxDepth) return false;
  const ScopedValue deeper(depth_, depth_ + 1);
  for (size_t offset = 0; offset < stream.size();) {
    const auto section = ReadSection(stream.subspan(offset));
    if (!section) break;
    if (section->header.Type == type) {
      if (visit(section->data)) return true;
    } else if (section->header.Type == EFI_SECTION_GUID_DEFINED) {
      // Such a section may be signed. Once it has been opened, nothing outside it counts.
      if (auto inner = ExtractSection(*section)) return VisitNested(std::move(*inner), type, visit);
    } else if (section->header.Type == EFI_SECTION_COMPRESSION) {
      auto inner = DecompressSection(*section);
      if (inner && VisitNested(std::move(*inner), type, visit)) return true;
    }
    offset += AlignUp(section->whole.size(), kSectionAlignment);
  }
  return false;
}

bool Search::VisitNested(Stream stream, EFI_SECTION_TYPE type, const Visitor& visit) {
  if (!VisitSections(stream.sections, type, visit)) return false;
  found.body.unpacked.push_back(std::move(stream.buffer));
  return true;
}

Result<Stream> Search::DecompressSection(const Section& section) {
  auto* standard = TRY(Require<EFI_DECOMPRESS_PROTOCOL>());
  ByteReader in(section.data);
  const auto header = TRY(in.Read<EFI_COMPRESSION_SECTION>());
  const ByteSpan packed = in.Rest();
  if (header.CompressionType == EFI_NOT_COMPRESSED) return Stream{packed, {}};

  if (header.CompressionType == EFI_STANDARD_COMPRESSION) {
    uint32_t size = 0;
    uint32_t scratch_size = 0;
    TRY(standard->GetInfo(standard, packed.data(), packed.size(), &size, &scratch_size));
    PoolBuffer unpacked = TRY(Allocate(size));
    PoolBuffer scratch = TRY(Allocate(scratch_size));
    TRY(standard->Decompress(standard, packed.data(), packed.size(), unpacked.data(), size,
                             scratch.data(), scratch_size));
    return StreamIn(std::move(unpacked));
  }

  const uint64_t size = TRY(platform::LzmaUnpackedSize(packed));
  PoolBuffer unpacked = TRY(Allocate(size));
  TRY(platform::DecodeLzma(packed, unpacked.mutable_bytes()));
  return StreamIn(std::move(unpacked));
}

Result<Stream> Search::ExtractSection(const Section& section) {
  const auto header = TRY(ReadAt<EFI_GUID_DEFINED_SECTION>(section.data));
  if (header.DataOffset > section.whole.size()) return Error(EFI_VOLUME_CORRUPTED);
  if (budget_ == 0) return Error(EFI_OUT_OF_RESOURCES);
  const Guid kind = header.SectionDefinitionGuid;
  const auto* extractor = Locate<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(kind);
  if (extractor == nullptr || !IsSectionFormat(kind)) return Error(EFI_UNSUPPORTED);
  void* output = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(extractor->ExtractSection(extractor, section.whole.data(), &output, &size, &authentication));
  PoolBuffer extracted(output, size);
  TRY(Spend(size));
  return StreamIn(std::move(extracted));
}

EFI_STATUS Search::Spend(uint64_t size) {
  const bool fits = size <= std::min(budget_, kMaxUnpackedSize);
  budget_ -= std::min({budget_, size, kMaxUnpackedSize});
  return fits ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

Result<PoolBuffer> Search::Allocate(uint64_t size) {
  TRY(Spend(size));
  return PoolBuffer::Allocate(size);
}

}  // namespace

Result<FoundFile> FindFirmwareVolume(ByteSpan image, const Guid& file) {
  Search search;
  if (!search.FindFile(image, file)) return Error(EFI_NOT_FOUND);
  return std::move(search.found);
}

Result<FoundBytes> FindCapsuleFileSection(ByteSpan image, const std::optional<Guid>& file,
                                          EFI_SECTION_TYPE type) {
  Search search;
  FoundBytes& found = search.found.body;
  found.data = image;
  if (file && (!search.FindFile(image, *file) || search.found.type == EFI_FV_FILETYPE_RAW ||
               search.found.type == EFI_FV_FILETYPE_FFS_PAD)) {
    return Error(EFI_NOT_FOUND);
  }
  const auto take = [&](ByteSpan data) {
    found.data = data;
    return true;
  };
  if (!search.VisitSections(found.data, type, take)) return Error(EFI_NOT_FOUND);
  return std::move(found);
}

}  // namespace utilities
