#pragma once

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "tests/host_firmware/calls.h"
#include "tests/host_firmware/hii_strings.h"
#include "uefi/hii_database.h"

namespace host {

// `body` behind a package header; for a form package the body is its IFR.
Bytes Package(uint8_t type, ByteSpan body);
// `packages` between a list header and an end package.
Bytes PackageList(const Guid& guid, const std::vector<Bytes>& packages);

// EFI_HII_DATABASE_PROTOCOL.
class HiiDatabase {
 public:
  struct List {
    StringTable* StringsIn(std::string_view language);

    Guid guid;
    EFI_HANDLE driver = nullptr;
    std::vector<StringTable> strings;
    std::vector<Bytes> packages;  // All but the strings.
  };

  explicit HiiDatabase(Firmware& firmware);

  // Shortcuts for tests. They notify like the protocol's operations, and are not counted as calls.
  EFI_HII_HANDLE Add(const Guid& guid, const std::vector<Bytes>& packages,
                     EFI_HANDLE driver = nullptr);
  void Update(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages);
  std::optional<std::u16string> String(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                       std::string_view language = "en-US");

  List* Find(EFI_HII_HANDLE handle);
  const std::list<List>& lists() const { return lists_; }
  size_t notification_count() const { return watchers_.size(); }

 private:
  struct Watcher {
    uint8_t type;
    EFI_HII_DATABASE_NOTIFY notify;
    EFI_HII_DATABASE_NOTIFY_TYPE reason;
  };

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                            EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header);
  EFI_STATUS ListPackageLists(uint8_t type, const Guid* guid, size_t* size,
                              EFI_HII_HANDLE* handles);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS RegisterPackageNotify(uint8_t type, const Guid* guid, EFI_HII_DATABASE_NOTIFY notify,
                                   EFI_HII_DATABASE_NOTIFY_TYPE reason, EFI_HANDLE* registration);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE registration);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  void Insert(List& list, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE reason);
  void RemovePackages(List& list, uint8_t type);
  void Notify(List& list, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE reason);

  Firmware& firmware_;
  Interface<EFI_HII_DATABASE_PROTOCOL, HiiDatabase> protocol_{this};
  std::list<List> lists_;
  std::list<Watcher> watchers_;
};

// The type in the header of a whole package.
inline uint8_t PackageType(ByteSpan package) { return package[3]; }

}  // namespace host
