#pragma once

#include <list>
#include <vector>

#include "platform/firmware/device_path.h"
#include "uefi/boot_services.h"

namespace host {

class Firmware;

// The handle database. There is no driver model: controllers need no connecting.
class Handles {
 public:
  explicit Handles(Firmware& firmware) : firmware_(firmware) {}

  // Shortcuts for tests. They notify like the services, and are not counted as calls. A null
  // `handle` makes a new one; the interface stays the caller's.
  EFI_HANDLE Install(const Guid& guid, void* interface, EFI_HANDLE handle = nullptr);
  template <class Protocol>
  EFI_HANDLE Install(Protocol* interface, EFI_HANDLE handle = nullptr) {
    return Install(Protocol::kGuid, interface, handle);
  }
  // A new handle with a copy of the path.
  EFI_HANDLE AddDevice(const platform::DevicePath& path);
  // Takes every protocol off a handle, or one protocol off every handle.
  void Remove(EFI_HANDLE handle);
  void Remove(const Guid& guid);

  // Null if the handle lacks the protocol.
  template <class Protocol>
  Protocol* On(EFI_HANDLE handle) {
    const Entry* entry = Find(handle, Protocol::kGuid);
    return entry ? static_cast<Protocol*>(entry->interface) : nullptr;
  }
  platform::DevicePath PathOf(EFI_HANDLE handle);
  size_t protocol_count() const { return entries_.size(); }
  // Every GUID ever installed, in order, which includes signals that were at once uninstalled.
  const std::vector<Guid>& install_log() const { return install_log_; }
  void DropNotifications(EFI_EVENT event);

  EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const Guid* guid, EFI_INTERFACE_TYPE type,
                                      void* interface);
  EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const Guid* guid, void* old_interface,
                                        void* new_interface);
  EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const Guid* guid, void* interface);
  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const Guid* guid, void** interface);
  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const Guid* guid, void** interface, EFI_HANDLE agent,
                          EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const Guid* guid, EFI_HANDLE agent,
                           EFI_HANDLE controller);
  EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const Guid* guid,
                                     EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** users, size_t* count);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, Guid*** guids, size_t* count);
  EFI_STATUS RegisterProtocolNotify(const Guid* guid, EFI_EVENT event, void** registration);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key, size_t* size,
                          EFI_HANDLE* handles);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key,
                                size_t* count, EFI_HANDLE** handles);
  EFI_STATUS LocateProtocol(const Guid* guid, void* registration, void** interface);
  EFI_STATUS LocateDevicePath(const Guid* guid, const EFI_DEVICE_PATH_PROTOCOL** path,
                              EFI_HANDLE* device);
  EFI_STATUS ConnectController(EFI_HANDLE controller, EFI_HANDLE* drivers,
                               const EFI_DEVICE_PATH_PROTOCOL* remaining_path, bool recursive);
  EFI_STATUS DisconnectController(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);

 private:
  struct Entry {
    EFI_HANDLE handle;
    Guid guid;
    void* interface;
    size_t serial;  // Position in the install log, from 1.
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> users;
  };
  struct Registration {
    Guid guid;
    EFI_EVENT event;
    size_t last_serial_seen;
  };

  bool Exists(EFI_HANDLE handle) const;
  Entry* Find(EFI_HANDLE handle, const Guid& guid);
  const Entry* TakeNextNew(void* registration);
  void Add(EFI_HANDLE handle, Guid guid, void* interface);
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const Guid* guid, void* key);

  Firmware& firmware_;
  std::list<Entry> entries_;
  std::list<Registration> registrations_;
  std::list<char> identities_;  // A handle is the address of one of these, and is never reused.
  std::list<platform::DevicePath> paths_;
  std::vector<Guid> install_log_;
};

}  // namespace host
