#include "tests/host_firmware/hii_database.h"

#include <algorithm>
#include <cstring>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

using ListHeader = EFI_HII_PACKAGE_LIST_HEADER;

// Whatever order the packages came in, they leave in this one.
constexpr uint8_t kExportOrder[] = {
    EFI_HII_PACKAGE_TYPE_GUID,    EFI_HII_PACKAGE_FORMS,       EFI_HII_PACKAGE_KEYBOARD_LAYOUT,
    EFI_HII_PACKAGE_STRINGS,      EFI_HII_PACKAGE_FONTS,       EFI_HII_PACKAGE_IMAGES,
    EFI_HII_PACKAGE_SIMPLE_FONTS, EFI_HII_PACKAGE_DEVICE_PATH,
};

const ListHeader* AsHeader(const Bytes& list) {
  return reinterpret_cast<const ListHeader*>(list.data());
}

// The packages before the end package, or nothing if the list is malformed.
std::optional<std::vector<Bytes>> Split(const ListHeader* list) {
  if (list == nullptr || list->PackageLength < sizeof *list) return std::nullopt;
  ByteSpan rest(reinterpret_cast<const uint8_t*>(list + 1), list->PackageLength - sizeof *list);
  std::vector<Bytes> packages;
  while (rest.size() >= sizeof(EFI_HII_PACKAGE_HEADER)) {
    const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(rest.data());
    const size_t length = header->Length;
    if (header->Type == EFI_HII_PACKAGE_END) return packages;
    if (length < sizeof *header || length > rest.size()) break;
    if (header->Type == EFI_HII_PACKAGE_STRINGS && !StringTable::Parse(rest.first(length))) break;
    packages.emplace_back(rest.data(), rest.data() + length);
    rest = rest.subspan(length);
  }
  return std::nullopt;
}

std::vector<Bytes> PackagesOfType(const HiiDatabase::List& list, uint8_t type) {
  std::vector<Bytes> packages;
  if (type == EFI_HII_PACKAGE_STRINGS) {
    for (const StringTable& table : list.strings) packages.push_back(table.ToPackage());
  }
  for (const Bytes& package : list.packages) {
    if (PackageType(package) == type) packages.push_back(package);
  }
  return packages;
}

bool Holds(const HiiDatabase::List& list, uint8_t type, const Guid* guid) {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (type == EFI_HII_PACKAGE_STRINGS) return !list.strings.empty();
  return std::any_of(list.packages.begin(), list.packages.end(), [&](const Bytes& package) {
    if (PackageType(package) != type) return false;
    const ByteSpan body = ByteSpan(package).subspan(sizeof(EFI_HII_PACKAGE_HEADER));
    return guid == nullptr ||
           (body.size() >= sizeof *guid && std::memcmp(body.data(), guid, sizeof *guid) == 0);
  });
}

// A GUID goes with the GUID package type, and with no other.
bool IsValidFilter(uint8_t type, const Guid* guid) {
  return (type == EFI_HII_PACKAGE_TYPE_GUID) == (guid != nullptr);
}

}  // namespace

Bytes Package(uint8_t type, ByteSpan body) {
  const auto header =
      static_cast<uint32_t>((body.size() + sizeof(EFI_HII_PACKAGE_HEADER)) | uint32_t{type} << 24);
  Bytes package;
  Append(package, BytesOf(header));
  Append(package, body);
  return package;
}

Bytes PackageList(const Guid& guid, const std::vector<Bytes>& packages) {
  Bytes list(sizeof(ListHeader));
  for (const Bytes& package : packages) Append(list, package);
  Append(list, Package(EFI_HII_PACKAGE_END, {}));
  const ListHeader header{guid, static_cast<uint32_t>(list.size())};
  std::memcpy(list.data(), &header, sizeof header);
  return list;
}

StringTable* HiiDatabase::List::StringsIn(std::string_view language) {
  for (StringTable& table : strings) {
    if (table.IsIn(language)) return &table;
  }
  return nullptr;
}

HiiDatabase::HiiDatabase(Firmware& firmware) : firmware_(firmware) {
  protocol_.NewPackageList = Operation<Call::NewPackageList, &HiiDatabase::NewPackageList>;
  protocol_.RemovePackageList = Operation<Call::RemovePackageList, &HiiDatabase::RemovePackageList>;
  protocol_.UpdatePackageList = Operation<Call::UpdatePackageList, &HiiDatabase::UpdatePackageList>;
  protocol_.ListPackageLists = Operation<Call::ListPackageLists, &HiiDatabase::ListPackageLists>;
  protocol_.ExportPackageLists =
      Operation<Call::ExportPackageLists, &HiiDatabase::ExportPackageLists>;
  protocol_.RegisterPackageNotify =
      Operation<Call::RegisterPackageNotify, &HiiDatabase::RegisterPackageNotify>;
  protocol_.UnregisterPackageNotify =
      Operation<Call::UnregisterPackageNotify, &HiiDatabase::UnregisterPackageNotify>;
  protocol_.GetPackageListHandle =
      Operation<Call::GetPackageListHandle, &HiiDatabase::GetPackageListHandle>;
  protocol_.FindKeyboardLayouts = Unsupported;
  protocol_.GetKeyboardLayout = Unsupported;
  protocol_.SetKeyboardLayout = Unsupported;
  firmware.handles().Install(protocol_.get());
}

EFI_HII_HANDLE HiiDatabase::Add(const Guid& guid, const std::vector<Bytes>& packages,
                                EFI_HANDLE driver) {
  EFI_HII_HANDLE handle = nullptr;
  if (NewPackageList(AsHeader(PackageList(guid, packages)), driver, &handle) != EFI_SUCCESS) {
    ReportMisuse("a malformed or duplicate package list");
  }
  return handle;
}

void HiiDatabase::Update(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages) {
  if (UpdatePackageList(handle, AsHeader(PackageList({}, packages))) != EFI_SUCCESS) {
    ReportMisuse("a malformed update, or one of an unknown package list");
  }
}

std::optional<std::u16string> HiiDatabase::String(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                                  std::string_view language) {
  List* list = Find(handle);
  const StringTable* table = list ? list->StringsIn(language) : nullptr;
  if (table == nullptr || !table->texts.contains(id)) return std::nullopt;
  return table->texts.at(id);
}

HiiDatabase::List* HiiDatabase::Find(EFI_HII_HANDLE handle) {
  for (List& list : lists_) {
    if (&list == handle) return &list;
  }
  return nullptr;
}

void HiiDatabase::Notify(List& list, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE reason) {
  for (const Watcher& watcher : std::list(watchers_)) {
    if (watcher.type != PackageType(package) || watcher.reason != reason) continue;
    watcher.notify(watcher.type, nullptr,
                   reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), &list, reason);
  }
}

void HiiDatabase::Insert(List& list, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE reason) {
  if (PackageType(package) != EFI_HII_PACKAGE_STRINGS) {
    list.packages.push_back(package);
  } else if (auto table = StringTable::Parse(package)) {
    list.strings.push_back(std::move(*table));
  }
  Notify(list, package, reason);
}

void HiiDatabase::RemovePackages(List& list, uint8_t type) {
  if (!watchers_.empty()) {
    for (const Bytes& package : PackagesOfType(list, type))
      Notify(list, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  if (type == EFI_HII_PACKAGE_STRINGS) list.strings.clear();
  std::erase_if(list.packages, [&](const Bytes& package) { return PackageType(package) == type; });
}

EFI_STATUS HiiDatabase::NewPackageList(const ListHeader* header, EFI_HANDLE driver,
                                       EFI_HII_HANDLE* handle) {
  auto packages = Split(header);
  if (!packages || handle == nullptr) return EFI_INVALID_PARAMETER;
  const Guid guid = header->PackageListGuid;
  for (const List& list : lists_) {
    if (list.guid == guid && list.driver == driver) return EFI_INVALID_PARAMETER;
  }
  if (const auto path = firmware_.handles().PathOf(driver); !path.empty()) {
    packages->push_back(Package(EFI_HII_PACKAGE_DEVICE_PATH, path.bytes()));
  }
  List& list = lists_.emplace_back(List{guid, driver, {}, {}});
  for (const Bytes& package : *packages) Insert(list, package, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  *handle = &list;
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  List* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  for (const uint8_t type : kExportOrder) RemovePackages(*list, type);
  lists_.remove_if([&](const List& other) { return &other == list; });
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle, const ListHeader* header) {
  const auto packages = Split(header);
  if (!packages) return EFI_INVALID_PARAMETER;
  List* list = Find(handle);
  if (list == nullptr) return EFI_NOT_FOUND;
  for (const Bytes& package : *packages) RemovePackages(*list, PackageType(package));
  for (const Bytes& package : *packages) Insert(*list, package, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::ListPackageLists(uint8_t type, const Guid* guid, size_t* size,
                                         EFI_HII_HANDLE* handles) {
  if (!IsValidFilter(type, guid)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> found;
  for (List& list : lists_) {
    if (Holds(list, type, guid)) found.push_back(&list);
  }
  return found.empty() ? EFI_NOT_FOUND : CopyOut(ElementBytes(found), size, handles);
}

EFI_STATUS HiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, size_t* size,
                                           ListHeader* buffer) {
  if (handle != nullptr && Find(handle) == nullptr) return EFI_NOT_FOUND;
  Bytes exported;
  for (const List& list : lists_) {
    if (handle != nullptr && handle != &list) continue;
    std::vector<Bytes> packages;
    for (const uint8_t type : kExportOrder) {
      for (Bytes& package : PackagesOfType(list, type)) packages.push_back(std::move(package));
    }
    Append(exported, PackageList(list.guid, packages));
  }
  return CopyOut(exported, size, buffer);
}

EFI_STATUS HiiDatabase::RegisterPackageNotify(uint8_t type, const Guid* guid,
                                              EFI_HII_DATABASE_NOTIFY notify,
                                              EFI_HII_DATABASE_NOTIFY_TYPE reason,
                                              EFI_HANDLE* registration) {
  if (registration == nullptr || notify == nullptr || !IsValidFilter(type, guid))
    return EFI_INVALID_PARAMETER;
  *registration = &watchers_.emplace_back(Watcher{type, notify, reason});
  return EFI_SUCCESS;
}

EFI_STATUS HiiDatabase::UnregisterPackageNotify(EFI_HANDLE registration) {
  const size_t removed =
      watchers_.remove_if([&](const Watcher& watcher) { return &watcher == registration; });
  return removed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS HiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const List* list = Find(handle);
  if (list == nullptr || driver == nullptr) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

}  // namespace host
