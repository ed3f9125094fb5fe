#include "tests/host_firmware/firmware_volume.h"

#include <algorithm>
#include <cstring>

#include "base/byte_writer.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

struct VolumeHeader {
  uint8_t zero_vector[16];
  Guid file_system;
  uint64_t length;
  uint32_t signature;
  uint32_t attributes;
  uint16_t header_length;
};

struct FileHeader {
  Guid name;
  uint16_t checksums;
  EFI_FV_FILETYPE type;
  uint8_t attributes;
  uint32_t size : 24;
  uint32_t state : 8;
};
static_assert(sizeof(FileHeader) == 24);

struct SectionHeader {
  uint32_t size : 24;
  uint32_t type : 8;
};

constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"
constexpr uint32_t kErasedSize = 0xFFFFFF;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;

size_t Padding(size_t position, size_t alignment) { return -position % alignment; }

}  // namespace

FirmwareVolume::FirmwareVolume(Firmware& firmware, platform::DevicePath path)
    : firmware_(firmware), path_(std::move(path)) {
  protocol_.ReadFile = Operation<Call::ReadVolumeFile, &FirmwareVolume::ReadFile>;
  protocol_.ReadSection = Operation<Call::ReadSection, &FirmwareVolume::ReadSection>;
  protocol_.GetNextFile = Operation<Call::GetNextFile, &FirmwareVolume::GetNextFile>;
  protocol_.KeySize = sizeof(size_t);
}

void FirmwareVolume::PowerOn() {
  handle_ = firmware_.handles().Install(protocol_.get(), firmware_.handles().AddDevice(path_));
}

platform::DevicePath FirmwareVolume::PathOf(const Guid& file) const {
  return AppendDevicePathNode(path_, {DeviceNodeKind::FirmwareFile, BytesOf(file)});
}

Bytes FirmwareVolume::File::Contents() const {
  ByteWriter out;
  out.Append(raw);
  for (const FileSection& section : sections) {
    out.Zeros(Padding(out.size(), kSectionAlignment));
    out.U32(static_cast<uint32_t>(sizeof(SectionHeader) + section.data.size()) |
            uint32_t{section.type} << 24)
        .Append(section.data);
  }
  return out.Take();
}

const FirmwareVolume::File* FirmwareVolume::Find(const Guid& name) const {
  for (const File& file : files_) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

void FirmwareVolume::AddSection(const Guid& file, EFI_SECTION_TYPE type, ByteSpan data) {
  if (Find(file) == nullptr) files_.push_back({file, EFI_FV_FILETYPE_FREEFORM, {}, {}});
  for (File& candidate : files_) {
    if (candidate.name == file) candidate.sections.push_back({type, Copy(data)});
  }
}

void FirmwareVolume::AddRawFile(const Guid& file, ByteSpan data) {
  files_.push_back({file, EFI_FV_FILETYPE_RAW, Copy(data), {}});
}

void FirmwareVolume::RemoveSections(const Guid& file, EFI_SECTION_TYPE type) {
  for (File& candidate : files_) {
    if (candidate.name != file) continue;
    std::erase_if(candidate.sections,
                  [&](const FileSection& section) { return section.type == type; });
  }
}

Result<std::vector<FirmwareVolume::FileSection>> FirmwareVolume::ParseSections(ByteSpan contents) {
  std::vector<FileSection> sections;
  // Padding after the last section is an error, to real firmware as well.
  for (ByteReader in(contents); !in.AtEnd();) {
    TRY(in.Skip(Padding(in.position(), kSectionAlignment)));
    const auto header = TRY(in.Read<SectionHeader>());
    const ByteSpan data = TRY(in.Bytes(header.size - sizeof header));
    sections.push_back({static_cast<EFI_SECTION_TYPE>(header.type), Copy(data)});
  }
  return sections;
}

EFI_STATUS FirmwareVolume::Load(ByteSpan image) {
  ByteReader in(image);
  const auto volume = TRY(in.Read<VolumeHeader>());
  if (volume.signature != kVolumeSignature) return EFI_VOLUME_CORRUPTED;
  TRY(in.Seek(volume.header_length));
  while (in.Skip(Padding(in.position(), kFileAlignment)) == EFI_SUCCESS) {
    const auto header = in.Read<FileHeader>();
    if (!header || header->size == kErasedSize || header->size == 0) break;
    const ByteSpan contents = TRY(in.Bytes(header->size - sizeof(FileHeader)));
    if (header->type == EFI_FV_FILETYPE_RAW) {
      AddRawFile(header->name, contents);
    } else if (header->type != EFI_FV_FILETYPE_FFS_PAD) {
      auto sections = TRY(ParseSections(contents));
      files_.push_back({header->name, header->type, {}, std::move(sections)});
    }
  }
  return EFI_SUCCESS;
}

Result<ByteSpan> FirmwareVolume::Section(const Guid& file, EFI_SECTION_TYPE type,
                                         size_t instance) const {
  if (const File* found = Find(file)) {
    for (const FileSection& section : found->sections) {
      if (section.type == type && instance-- == 0) return ByteSpan(section.data);
    }
  }
  return Error(EFI_NOT_FOUND);
}

EFI_STATUS FirmwareVolume::Deliver(ByteSpan data, void** buffer, size_t* size) {
  const size_t room = std::exchange(*size, data.size());
  if (*buffer == nullptr) {
    *buffer = firmware_.pool().Duplicate(data);
    return EFI_SUCCESS;
  }
  std::copy_n(data.begin(), std::min(room, data.size()), static_cast<uint8_t*>(*buffer));
  return room < data.size() ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

EFI_STATUS FirmwareVolume::ReadFile(const Guid* name, void** buffer, size_t* size,
                                    EFI_FV_FILETYPE* type, uint32_t* attributes,
                                    uint32_t* authentication) {
  const File* file = Find(*name);
  if (file == nullptr) return EFI_NOT_FOUND;
  *type = file->type;
  *attributes = 0;
  *authentication = 0;
  if (buffer != nullptr) return Deliver(file->Contents(), buffer, size);
  *size = file->Contents().size();
  return EFI_SUCCESS;
}

EFI_STATUS FirmwareVolume::ReadSection(const Guid* name, EFI_SECTION_TYPE type, size_t instance,
                                       void** buffer, size_t* size, uint32_t* authentication) {
  if (name == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  *authentication = 0;
  return Deliver(TRY(Section(*name, type, instance)), buffer, size);
}

EFI_STATUS FirmwareVolume::GetNextFile(void* key, EFI_FV_FILETYPE* type, Guid* name,
                                       uint32_t* attributes, size_t* size) {
  size_t next = 0;
  std::memcpy(&next, key, sizeof next);
  while (next < files_.size()) {
    const File& file = files_[next++];
    if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
    std::memcpy(key, &next, sizeof next);
    *type = file.type;
    *name = file.name;
    *attributes = 0;
    *size = file.Contents().size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace host
