/*
 * Serves EFI_FILE_PROTOCOL calls on a tree of FileNode objects held in memory. Each OpenFile pairs
 * one node with a position and a write permission, and sits in the volume's list of open files,
 * from which Close and Delete remove it. Table entries reach the methods through Operation, except
 * Delete, whose failures have to become a warning. Methods that change the tree or a file's
 * contents end by calling volume_.Changed(), and the volume's capacity is checked in Resize alone.
 */
#include "tests/host_firmware/open_file.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr uint64_t kCreate = kReadWrite | EFI_FILE_MODE_CREATE;
constexpr uint64_t kRevision = 0x00010000;
// The platform's FAT driver opens nothing whose path from the root, without the root's backslash,
// is longer, whether it is asked for the whole path at once or for one folder at a time.
constexpr size_t kLongestPath = 257;

// A record of `fixed_size` bytes that begins with its whole size and ends with a text.
Bytes WithText(ByteSpan record, size_t fixed_size, std::u16string_view text) {
  // The total is known only once the text is in, so the record's first eight bytes are overwritten
  // last; whatever size the caller put there is lost.
  ByteWriter out;
  out.Append(record.first(fixed_size)).Ucs2String(text);
  out.Patch(0, uint64_t{out.size()});
  return out.Take();
}

// The name is passed apart from the node because ReadEntry describes a folder as "." and "..". One
// stored time serves as all three file times, and the size on disk equals the size of the data,
// with no rounding up to clusters.
Bytes Describe(const FileNode& node, std::u16string_view name) {
  const EFI_FILE_INFO info{0,
                           node.data.size(),
                           node.data.size(),
                           node.modified,
                           node.modified,
                           node.modified,
                           node.attributes,
                           {}};
  return WithText(BytesOf(info), SIZE_OF_EFI_FILE_INFO, name);
}

}  // namespace

EFI_STATUS EFIAPI OpenFile::DeleteOperation(EFI_FILE_PROTOCOL* self) {
  // The protocol is the base part of an Interface that also holds its owner, so the cast is valid
  // only for a table that an OpenFile filled in.
  OpenFile* file = static_cast<Interface<EFI_FILE_PROTOCOL, OpenFile>*>(self)->owner;
  if (EnterCall(Call::DeleteFile) != EFI_SUCCESS) {
    file->Close();
    return EFI_WARN_DELETE_FAILURE;
  }
  return file->Delete();
}

// The node must already be owned by a shared_ptr, or shared_from_this() throws.
OpenFile::OpenFile(FileSystem& volume, FileNode& node, bool writable)
    : volume_(volume), node_(node.shared_from_this()), writable_(writable) {
  protocol_.Revision = kRevision;
  protocol_.Open = Operation<Call::OpenFile, &OpenFile::Open>;
  protocol_.Close = Operation<Call::Other, &OpenFile::Close>;
  protocol_.Delete = DeleteOperation;
  protocol_.Read = Operation<Call::ReadFile, &OpenFile::Read>;
  protocol_.Write = Operation<Call::WriteFile, &OpenFile::Write>;
  protocol_.GetPosition = Operation<Call::GetFilePosition, &OpenFile::GetPosition>;
  protocol_.SetPosition = Operation<Call::SetFilePosition, &OpenFile::SetPosition>;
  protocol_.GetInfo = Operation<Call::GetFileInfo, &OpenFile::GetInfo>;
  protocol_.SetInfo = Operation<Call::SetFileInfo, &OpenFile::SetInfo>;
  protocol_.Flush = Operation<Call::FlushFile, &OpenFile::Flush>;
}

// The order decides which error wins: with the medium gone, even a handle opened for reading only
// reports EFI_NO_MEDIA.
EFI_STATUS OpenFile::CheckWritable() const {
  if (!volume_.media.MediaPresent) return EFI_NO_MEDIA;
  if (volume_.media.ReadOnly) return EFI_WRITE_PROTECTED;
  return writable_ ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

EFI_STATUS OpenFile::Resize(uint64_t size) {
  // The file's present bytes count as available to it. With 100 bytes in the file and 50 free on
  // the volume, 150 passes and 151 is EFI_VOLUME_FULL.
  if (size > node_->data.size() + volume_.FreeSpace()) return EFI_VOLUME_FULL;
  node_->data.resize(size);
  return EFI_SUCCESS;
}

Result<FileNode*> OpenFile::Create(std::u16string_view path, uint64_t attributes) {
  // Without a backslash rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
  // name and the folder is this node. For efi\new.txt the result is 4: folder "efi\", name
  // "new.txt".
  const size_t name_start = path.rfind(u'\\') + 1;
  const std::u16string_view name = path.substr(name_start);
  FileNode* directory = node_->Walk(path.substr(0, name_start));
  if (directory == nullptr || !directory->IsDirectory()) return Error(EFI_NOT_FOUND);
  // A path that ends in a backslash leaves an empty name and is refused here.
  if (name.empty() || name.find_first_of(u"\"*/:<>?|") != name.npos)
    return Error(EFI_INVALID_PARAMETER);
  // The 1 is the backslash between folder and name: below a folder whose path has 250 characters,
  // a name of 6 just fits and one of 7 does not.
  if (directory->PathLength() + 1 + name.size() > kLongestPath) return Error(EFI_INVALID_PARAMETER);
  FileNode& node = directory->AddChild(name, attributes);
  volume_.firmware_.clock().GetTime(&node.modified, nullptr);
  volume_.Changed();
  return &node;
}

// Paths are walked from this node. The attributes matter only when a node is created; one that
// exists is opened as it is, even in create mode.
EFI_STATUS OpenFile::Open(EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                          uint64_t attributes) {
  if (path == nullptr || (mode != EFI_FILE_MODE_READ && mode != kReadWrite && mode != kCreate))
    return EFI_INVALID_PARAMETER;
  if (!volume_.media.MediaPresent) return EFI_NO_MEDIA;
  const bool writable = mode != EFI_FILE_MODE_READ;
  if (writable && volume_.media.ReadOnly) return EFI_WRITE_PROTECTED;
  FileNode* node = node_->Walk(path);
  if (node == nullptr && mode != kCreate) return EFI_NOT_FOUND;
  if (node == nullptr) node = TRY(Create(path, attributes));
  if (node->PathLength() > kLongestPath) return EFI_INVALID_PARAMETER;
  if (writable && (node->attributes & EFI_FILE_READ_ONLY) != 0) return EFI_ACCESS_DENIED;
  *opened = volume_.Open(*node, writable);
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Close() {
  auto& open = volume_.open_;
  // Erasing the entry drops the volume's owning pointer to this object, so no member may be used
  // afterwards, here or in a caller.
  open.erase(std::find_if(open.begin(), open.end(),
                          [this](const auto& file) { return file.get() == this; }));
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Delete() {
  // Settled before Close, because the members are out of reach after it. The root, which has no
  // parent, and folders that still have children cannot be deleted.
  const bool possible =
      CheckWritable() == EFI_SUCCESS && node_->parent != nullptr && node_->children.empty();
  if (possible) {
    // The parent link is cleared as the node leaves its parent's children. Other handles on the
    // node keep it alive through their own node_, and a Delete through one of them then finds no
    // parent and only warns.
    std::erase(std::exchange(node_->parent, nullptr)->children, node_);
    volume_.Changed();
  }
  Close();
  return possible ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS OpenFile::ReadEntry(size_t* size, void* buffer) {
  // Below the root, a directory begins with itself and its parent.
  const uint64_t dots = node_->parent != nullptr ? 2 : 0;
  // A size of 0 with success marks the end of the folder.
  if (position_ >= dots + node_->children.size()) {
    *size = 0;
    return EFI_SUCCESS;
  }
  // Below the root, position 0 gives ".", 1 gives ".." and 2 gives children[0]; in the root, 0 is
  // already children[0]. Both dot entries carry this folder's own data, and only the name differs.
  const FileNode& entry = position_ < dots ? *node_ : *node_->children[position_ - dots];
  TRY(CopyOut(Describe(entry, position_ < dots ? std::u16string(position_ + 1, u'.') : entry.name),
              size, buffer));
  // Reached only if CopyOut succeeded, so a caller whose buffer was too small gets the same entry
  // again on its next try.
  ++position_;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Read(size_t* size, void* buffer) {
  if (!volume_.media.MediaPresent) return EFI_NO_MEDIA;
  if (node_->IsDirectory()) return ReadEntry(size, buffer);
  // A position just at the end is allowed and reads 0 bytes; only one beyond it is an error.
  if (position_ > node_->data.size()) return EFI_DEVICE_ERROR;
  if (volume_.while_transferring) volume_.while_transferring();
  *size = std::min(*size, node_->data.size() - position_);
  std::copy_n(node_->data.data() + position_, *size, static_cast<uint8_t*>(buffer));
  position_ += *size;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::Write(size_t* size, const void* buffer) {
  // Zeroed first, so that each failure below reports nothing written. A write is done whole or not
  // at all.
  const size_t count = std::exchange(*size, 0);
  if (node_->IsDirectory()) return EFI_UNSUPPORTED;
  TRY(CheckWritable());
  if (volume_.while_transferring) volume_.while_transferring();
  // The maximum keeps a write in the middle from cutting the file short: in a file of 10 bytes, 3
  // bytes at position 4 leave 10, while 5 bytes at position 8 make 13.
  TRY(Resize(std::max(node_->data.size(), position_ + count)));
  std::copy_n(static_cast<const uint8_t*>(buffer), count, node_->data.data() + position_);
  position_ += count;
  *size = count;
  volume_.Changed();
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetPosition(uint64_t* position) {
  if (node_->IsDirectory()) return EFI_UNSUPPORTED;
  *position = position_;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::SetPosition(uint64_t position) {
  // A folder can only be rewound, which makes ReadEntry start again at its first entry.
  if (node_->IsDirectory() && position != 0) return EFI_UNSUPPORTED;
  // A position beyond the end is accepted here. Read then fails, while Write grows the file up to
  // it.
  position_ = position == EFI_FILE_POSITION_END ? node_->data.size() : position;
  return EFI_SUCCESS;
}

EFI_STATUS OpenFile::GetInfo(const Guid* type, size_t* size, void* buffer) {
  if (!volume_.media.MediaPresent) return EFI_NO_MEDIA;
  if (*type == EFI_FILE_INFO::kGuid) return CopyOut(Describe(*node_, node_->name), size, buffer);
  if (*type == EFI_FILE_SYSTEM_VOLUME_LABEL::kGuid)
    return CopyOut(TerminatedBytes(volume_.label), size, buffer);
  if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
  // The leading 0 is the record's size, which WithText fills in.
  const EFI_FILE_SYSTEM_INFO info{
      0, volume_.media.ReadOnly, volume_.capacity, volume_.FreeSpace(), volume_.media.BlockSize,
      {}};
  return CopyOut(WithText(BytesOf(info), SIZE_OF_EFI_FILE_SYSTEM_INFO, volume_.label), size,
                 buffer);
}

EFI_STATUS OpenFile::SetInfo(const Guid* type, size_t size, const void* buffer) {
  if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
  TRY(CheckWritable());
  // The reader is bounded by the caller's size, so a buffer too short for the fixed part ends in
  // an error through TRY before anything has changed.
  ByteReader in({static_cast<const uint8_t*>(buffer), size});
  EFI_FILE_INFO info{};
  const ByteSpan fixed = TRY(in.Bytes(SIZE_OF_EFI_FILE_INFO));
  std::copy(fixed.begin(), fixed.end(), MutableBytesOf(info).begin());
  const std::u16string name = TRY(in.Ucs2String());
  // The exclusive or leaves the bits that differ, so a file cannot become a folder or the reverse:
  // 0x20 against 0x30 leaves 0x10, the directory bit.
  if (node_->parent == nullptr || ((info.Attribute ^ node_->attributes) & EFI_FILE_DIRECTORY) != 0)
    return EFI_ACCESS_DENIED;
  // A name that leads back to this same node is no clash, so a caller may send the present name to
  // change only size or attributes.
  if (const FileNode* other = node_->parent->Walk(name); other != nullptr && other != node_.get())
    return EFI_ACCESS_DENIED;
  // Comes before the name and attributes are set, so that a full volume leaves the node as it was.
  if (!node_->IsDirectory()) TRY(Resize(info.FileSize));
  node_->name = name;
  node_->attributes = info.Attribute;
  volume_.Changed();
  return EFI_SUCCESS;
}

// Write puts its bytes into the node at once, so there is nothing to carry over here.
EFI_STATUS OpenFile::Flush() {
  TRY(CheckWritable());
  volume_.Changed();
  return EFI_SUCCESS;
}

}  // namespace host
