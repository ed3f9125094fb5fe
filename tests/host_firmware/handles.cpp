#include "tests/host_firmware/handles.h"

#include <algorithm>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {

using platform::DevicePath;
using User = EFI_OPEN_PROTOCOL_INFORMATION_ENTRY;

bool Handles::Exists(EFI_HANDLE handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.handle == handle; });
}

Handles::Entry* Handles::Find(EFI_HANDLE handle, const Guid& guid) {
  for (Entry& entry : entries_) {
    if (entry.handle == handle && entry.guid == guid) return &entry;
  }
  return nullptr;
}

void Handles::Add(EFI_HANDLE handle, Guid guid, void* interface) {
  install_log_.push_back(guid);
  entries_.push_back({handle, guid, interface, install_log_.size(), {}});
  // Notifications wait until all are queued, because one of them may close another's event.
  Events& events = firmware_.events();
  const EFI_TPL tpl = events.RaiseTPL(TPL_HIGH_LEVEL);
  for (const Registration& registration : registrations_) {
    if (registration.guid == guid) events.SignalEvent(registration.event);
  }
  events.RestoreTPL(tpl);
}

EFI_HANDLE Handles::Install(const Guid& guid, void* interface, EFI_HANDLE handle) {
  if (InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface) != EFI_SUCCESS) {
    ReportMisuse("the handle is unknown, or has that protocol already");
  }
  return handle;
}

EFI_HANDLE Handles::AddDevice(const DevicePath& path) {
  return Install(const_cast<EFI_DEVICE_PATH_PROTOCOL*>(paths_.emplace_back(path).get()));
}

void Handles::Remove(EFI_HANDLE handle) {
  entries_.remove_if([&](const Entry& entry) { return entry.handle == handle; });
}

void Handles::Remove(const Guid& guid) {
  entries_.remove_if([&](const Entry& entry) { return entry.guid == guid; });
}

DevicePath Handles::PathOf(EFI_HANDLE handle) {
  return DevicePath(On<EFI_DEVICE_PATH_PROTOCOL>(handle));
}

void Handles::DropNotifications(EFI_EVENT event) {
  registrations_.remove_if(
      [&](const Registration& registration) { return registration.event == event; });
}

EFI_STATUS Handles::InstallProtocolInterface(EFI_HANDLE* handle, const Guid* guid,
                                             EFI_INTERFACE_TYPE, void* interface) {
  if (handle == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  if (*handle != nullptr && (!Exists(*handle) || Find(*handle, *guid)))
    return EFI_INVALID_PARAMETER;
  if (*handle == nullptr) *handle = &identities_.emplace_back();
  Add(*handle, *guid, interface);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ReinstallProtocolInterface(EFI_HANDLE handle, const Guid* guid,
                                               void* old_interface, void* new_interface) {
  TRY(UninstallProtocolInterface(handle, guid, old_interface));
  Add(handle, *guid, new_interface);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::UninstallProtocolInterface(EFI_HANDLE handle, const Guid* guid,
                                               void* interface) {
  if (guid == nullptr || !Exists(handle)) return EFI_INVALID_PARAMETER;
  const Entry* entry = Find(handle, *guid);
  if (entry == nullptr || entry->interface != interface) return EFI_NOT_FOUND;
  entries_.remove_if([&](const Entry& other) { return &other == entry; });
  return EFI_SUCCESS;
}

EFI_STATUS Handles::HandleProtocol(EFI_HANDLE handle, const Guid* guid, void** interface) {
  if (guid == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  if (const Entry* entry = Find(handle, *guid)) {
    *interface = entry->interface;
    return EFI_SUCCESS;
  }
  if (!Exists(handle)) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  return EFI_UNSUPPORTED;
}

EFI_STATUS Handles::OpenProtocol(EFI_HANDLE handle, const Guid* guid, void** interface,
                                 EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes) {
  constexpr uint32_t kClaims = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;
  void* ignored = nullptr;
  const bool is_test = attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL;
  TRY(HandleProtocol(handle, guid, is_test ? &ignored : interface));
  if (attributes >= EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER && !Exists(agent))
    return EFI_INVALID_PARAMETER;
  if (agent == nullptr || is_test) return EFI_SUCCESS;
  std::vector<User>& users = Find(handle, *guid)->users;
  for (User& user : users) {
    if ((attributes & kClaims) != 0 && (user.Attributes & kClaims) != 0) {
      return user.AgentHandle == agent ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
    }
    if (user.AgentHandle == agent && user.ControllerHandle == controller &&
        user.Attributes == attributes) {
      ++user.OpenCount;
      return EFI_SUCCESS;
    }
  }
  users.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS Handles::CloseProtocol(EFI_HANDLE handle, const Guid* guid, EFI_HANDLE agent,
                                  EFI_HANDLE controller) {
  if (guid == nullptr || !Exists(handle) || !Exists(agent)) return EFI_INVALID_PARAMETER;
  Entry* entry = Find(handle, *guid);
  const auto is_caller = [&](const User& user) {
    return user.AgentHandle == agent && user.ControllerHandle == controller;
  };
  return entry != nullptr && std::erase_if(entry->users, is_caller) != 0 ? EFI_SUCCESS
                                                                         : EFI_NOT_FOUND;
}

EFI_STATUS Handles::OpenProtocolInformation(EFI_HANDLE handle, const Guid* guid, User** users,
                                            size_t* count) {
  const Entry* entry = Find(handle, *guid);
  if (entry == nullptr) return EFI_NOT_FOUND;
  *users = firmware_.pool().Duplicate<User>(ElementBytes(entry->users));
  *count = entry->users.size();
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ProtocolsPerHandle(EFI_HANDLE handle, Guid*** guids, size_t* count) {
  if (!Exists(handle) || guids == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  std::vector<Guid*> found;
  for (Entry& entry : entries_) {
    if (entry.handle == handle) found.push_back(&entry.guid);
  }
  *guids = firmware_.pool().Duplicate<Guid*>(ElementBytes(found));
  *count = found.size();
  return EFI_SUCCESS;
}

EFI_STATUS Handles::RegisterProtocolNotify(const Guid* guid, EFI_EVENT event, void** registration) {
  if (guid == nullptr || event == nullptr || registration == nullptr) return EFI_INVALID_PARAMETER;
  // Interfaces that are there already signal nothing, but a search by this registration finds them.
  *registration = &registrations_.emplace_back(Registration{*guid, event, 0});
  return EFI_SUCCESS;
}

const Handles::Entry* Handles::TakeNextNew(void* key) {
  for (Registration& registration : registrations_) {
    if (&registration != key) continue;
    for (const Entry& entry : entries_) {
      if (entry.guid != registration.guid || entry.serial <= registration.last_serial_seen)
        continue;
      registration.last_serial_seen = entry.serial;
      return &entry;
    }
  }
  return nullptr;
}

std::vector<EFI_HANDLE> Handles::Search(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key) {
  std::vector<EFI_HANDLE> found;
  if (type == ByRegisterNotify) {
    if (const Entry* entry = TakeNextNew(key)) found.push_back(entry->handle);
    return found;
  }
  for (const Entry& entry : entries_) {
    const bool wanted = type == AllHandles || (guid != nullptr && entry.guid == *guid);
    if (wanted && std::find(found.begin(), found.end(), entry.handle) == found.end())
      found.push_back(entry.handle);
  }
  return found;
}

EFI_STATUS Handles::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key,
                                 size_t* size, EFI_HANDLE* handles) {
  if (type == ByRegisterNotify && size != nullptr && *size < sizeof *handles) {
    *size = sizeof *handles;
    return EFI_BUFFER_TOO_SMALL;
  }
  const auto found = Search(type, guid, key);
  return found.empty() ? EFI_NOT_FOUND : CopyOut(ElementBytes(found), size, handles);
}

EFI_STATUS Handles::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key,
                                       size_t* count, EFI_HANDLE** handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  const auto found = Search(type, guid, key);
  *count = found.size();
  *handles = found.empty() ? nullptr : firmware_.pool().Duplicate<EFI_HANDLE>(ElementBytes(found));
  return found.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS Handles::LocateProtocol(const Guid* guid, void* registration, void** interface) {
  if (guid == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  const auto found = Search(registration ? ByRegisterNotify : ByProtocol, guid, registration);
  return found.empty() ? EFI_NOT_FOUND : HandleProtocol(found.front(), guid, interface);
}

EFI_STATUS Handles::LocateDevicePath(const Guid* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                                     EFI_HANDLE* device) {
  if (guid == nullptr || path == nullptr || *path == nullptr || device == nullptr)
    return EFI_INVALID_PARAMETER;
  const DevicePath wanted(*path);
  size_t longest = 0;
  for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
    const DevicePath candidate = PathOf(handle);
    if (candidate.empty() || candidate.size() <= longest || !wanted.StartsWith(candidate)) continue;
    longest = candidate.size();
    *device = handle;
  }
  if (longest == 0) return EFI_NOT_FOUND;
  const auto* rest = reinterpret_cast<const uint8_t*>(*path) + longest - sizeof **path;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(rest);
  return EFI_SUCCESS;
}

EFI_STATUS Handles::ConnectController(EFI_HANDLE controller, EFI_HANDLE*,
                                      const EFI_DEVICE_PATH_PROTOCOL*, bool) {
  return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

EFI_STATUS Handles::DisconnectController(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
  return Exists(controller) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace host
