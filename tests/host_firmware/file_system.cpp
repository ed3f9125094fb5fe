/*
 * Emulates a UEFI file system volume as a tree of nodes in memory. Walk follows paths through the
 * tree and carries the shortcut methods, while protocol callers enter through OpenVolume and
 * receive OpenFile objects that the volume owns. The volume has no handle until PowerOn runs with
 * a medium present. PowerOn also drops open files and brings back the tree that KeepMediumAsItIs
 * set aside, if there is one.
 */
#include "tests/host_firmware/file_system.h"

#include <algorithm>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"
#include "tests/host_firmware/open_file.h"

namespace host {
namespace {

// Cuts the first name and its backslash off the path. A leading backslash yields an empty name.
// The last name has no backslash after it, so min keeps the cut within the path.
std::u16string_view TakeName(std::u16string_view& path) {
  const std::u16string_view name = path.substr(0, path.find(u'\\'));
  path.remove_prefix(std::min(name.size() + 1, path.size()));
  return name;
}

std::shared_ptr<FileNode> CopyTree(const FileNode& node, FileNode* parent) {
  auto copy = std::make_shared<FileNode>();
  copy->name = node.name;
  copy->attributes = node.attributes;
  copy->modified = node.modified;
  copy->data = node.data;
  copy->parent = parent;
  for (const auto& child : node.children) copy->children.push_back(CopyTree(*child, copy.get()));
  return copy;
}

}  // namespace

FileNode* FileNode::Walk(std::u16string_view path) {
  // A leading backslash means the root, so the call climbs until a node has no parent. There the
  // loop skips the empty first name.
  if (path.starts_with(u'\\') && parent != nullptr) return parent->Walk(path);
  FileNode* node = this;
  while (node != nullptr && !path.empty()) {
    const std::u16string_view step = TakeName(path);
    if (step == u"..") {
      // Above the root there is nothing, so the walk ends with null.
      node = node->parent;
    } else if (!step.empty() && step != u".") {
      const auto child =
          std::find_if(node->children.begin(), node->children.end(),
                       [&](const auto& entry) { return EqualIgnoringCase(entry->name, step); });
      node = child != node->children.end() ? child->get() : nullptr;
    }
  }
  return node;
}

FileNode& FileNode::AddChild(std::u16string_view child_name, uint64_t child_attributes) {
  FileNode& child = *children.emplace_back(std::make_shared<FileNode>());
  child.name = child_name;
  child.attributes = child_attributes;
  if (!child.IsDirectory()) child.attributes |= EFI_FILE_ARCHIVE;
  child.parent = this;
  return child;
}

size_t FileNode::PathLength() const {
  return parent == nullptr ? 0 : parent->PathLength() + 1 + name.size();
}

size_t FileNode::TotalSize() const {
  size_t total = data.size();
  for (const auto& child : children) total += child->TotalSize();
  return total;
}

FileSystem::FileSystem(Firmware& firmware, platform::DevicePath path)
    : firmware_(firmware), path_(std::move(path)) {
  protocol_.OpenVolume = Operation<Call::OpenVolume, &FileSystem::OpenVolume>;
}

FileSystem::~FileSystem() = default;

void FileSystem::PowerOn() {
  open_.clear();
  // The saved tree is moved out, so it serves a single power-on.
  if (kept_root_) root_ = std::exchange(kept_root_, nullptr);
  if (!media.MediaPresent) return;
  Handles& handles = firmware_.handles();
  handle_ = handles.Install(protocol_.get(), handles.Install(&block_io_, handles.AddDevice(path_)));
}

// A deep copy, so that later changes to the live tree do not reach it.
void FileSystem::KeepMediumAsItIs() { kept_root_ = CopyTree(*root_, nullptr); }

void FileSystem::Changed() { firmware_.NoteMediumChange(); }

void FileSystem::Unplug() {
  // A caller that still holds the protocol now gets EFI_NO_MEDIA from OpenVolume.
  media.MediaPresent = false;
  firmware_.handles().Remove(handle_);
}

FileNode& FileSystem::MakeDirectory(std::u16string_view path) {
  FileNode* node = root_.get();
  while (!path.empty()) {
    const std::u16string_view name = TakeName(path);
    // Walks a single level, so an existing entry is reused whatever its case. An empty name
    // returns the node itself, which keeps doubled backslashes from creating nameless directories.
    FileNode* next = node->Walk(name);
    node = next != nullptr ? next : &node->AddChild(name, EFI_FILE_DIRECTORY);
  }
  return *node;
}

void FileSystem::Write(std::u16string_view path, ByteSpan data) {
  // Without a backslash rfind returns npos, and adding 1 wraps it to 0, so the whole path is the
  // name. With one at index 3 the name starts at 4.
  const size_t name_start = path.rfind(u'\\') + 1;
  FileNode* file = root_->Walk(path);
  if (file == nullptr)
    file = &MakeDirectory(path.substr(0, name_start)).AddChild(path.substr(name_start), 0);
  file->data = Copy(data);
  firmware_.clock().GetTime(&file->modified, nullptr);
}

void FileSystem::Remove(std::u16string_view path) {
  FileNode* file = root_->Walk(path);
  // The root has no parent and cannot be removed.
  if (file == nullptr || file->parent == nullptr) return;
  // The node loses its parent as well as its place in the tree, since an open handle may keep it
  // alive.
  std::erase_if(std::exchange(file->parent, nullptr)->children,
                [file](const auto& child) { return child.get() == file; });
}

std::optional<Bytes> FileSystem::Read(std::u16string_view path) {
  const FileNode* file = root_->Walk(path);
  return file != nullptr && !file->IsDirectory() ? std::optional(file->data) : std::nullopt;
}

platform::DevicePath FileSystem::PathOf(std::u16string_view file) const {
  return AppendDevicePathNode(path_, {DeviceNodeKind::FilePath, TerminatedBytes(file)});
}

// The min keeps an overfull volume from wrapping around: a capacity of 100 with 130 bytes stored
// leaves 100 - 100 = 0.
size_t FileSystem::FreeSpace() const { return capacity - std::min(capacity, root_->TotalSize()); }

EFI_FILE_PROTOCOL* FileSystem::Open(FileNode& node, bool writable) {
  return open_.emplace_back(std::make_unique<OpenFile>(*this, node, writable))->protocol();
}

EFI_STATUS FileSystem::OpenVolume(EFI_FILE_PROTOCOL** root) {
  // Runs before the medium is checked, so a callback that unplugs the volume makes this very call
  // fail.
  if (while_opening) while_opening();
  if (!media.MediaPresent) return EFI_NO_MEDIA;
  *root = Open(*root_, true);
  return EFI_SUCCESS;
}

}  // namespace host
