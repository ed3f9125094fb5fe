/*
 * Declares the object behind one open file or folder: the protocol table that callers hold, the
 * node it acts on, and a position and write permission that belong to this handle alone.
 */
#pragma once

#include "tests/host_firmware/file_system.h"

namespace host {

// EFI_FILE_PROTOCOL on one node of a FileSystem.
class OpenFile {
 public:
  OpenFile(FileSystem& volume, FileNode& node, bool writable);
  EFI_FILE_PROTOCOL* protocol() { return &protocol_; }

 private:
  EFI_STATUS Open(EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                  uint64_t attributes);
  EFI_STATUS Close();
  EFI_STATUS Delete();
  // A refused Delete still closes the handle, and can only warn.
  static EFI_STATUS EFIAPI DeleteOperation(EFI_FILE_PROTOCOL* self);
  EFI_STATUS Read(size_t* size, void* buffer);
  EFI_STATUS Write(size_t* size, const void* buffer);
  EFI_STATUS GetPosition(uint64_t* position);
  EFI_STATUS SetPosition(uint64_t position);
  EFI_STATUS GetInfo(const Guid* type, size_t* size, void* buffer);
  EFI_STATUS SetInfo(const Guid* type, size_t size, const void* buffer);
  EFI_STATUS Flush();

  EFI_STATUS CheckWritable() const;
  EFI_STATUS Resize(uint64_t size);
  Result<FileNode*> Create(std::u16string_view path, uint64_t attributes);
  EFI_STATUS ReadEntry(size_t* size, void* buffer);

  Interface<EFI_FILE_PROTOCOL, OpenFile> protocol_{this};
  FileSystem& volume_;
  // Shared, so that a node deleted through another handle lives on until this one is closed.
  std::shared_ptr<FileNode> node_;
  bool writable_;
  // A byte offset in a file, but the index of the next entry in a folder.
  uint64_t position_ = 0;
};

}  // namespace host
