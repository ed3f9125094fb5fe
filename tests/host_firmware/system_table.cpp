/*
 * Builds the UEFI system table that the code under test calls into, and implements the services
 * that need more than forwarding. Most entries are instances of the Service template, which asks
 * EnterCall first and then calls a method on an object of the current Firmware, so a table entry
 * needs no pointer to its owner. Entries that return no status, take a variable list of arguments
 * or combine several steps are written by hand. The table points into the SystemTable object
 * itself and into its vector of configuration tables, so both must stay where the table says they
 * are.
 */
#include "tests/host_firmware/system_table.h"

#include <zlib.h>

#include <cstring>

#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

// UEFI keeps the major version in the upper 16 bits and the minor version, times ten, in the
// lower: 2.7 is 2 and 70.
constexpr uint32_t kUefiRevision = 2 << 16 | 70;

// A table entry that forwards to a method of one of the firmware's classes.
template <Call kCall, auto kOwner, auto kMethod, class... Args>
EFI_STATUS EFIAPI Service(Args... args) {
  // Any status but success goes straight back to the caller, and the owner's method is not
  // reached.
  TRY(EnterCall(kCall));
  // kOwner is an accessor such as &Firmware::pool, called on the current firmware; kMethod then
  // runs on what it returns. Args is deduced from the type of the table field that the instance is
  // assigned to, so a method whose parameters do not fit fails to compile.
  return ((Firmware::Current().*kOwner)().*kMethod)(args...);
}

// This entry and the next three return no status, so they could not report a refusal and skip
// EnterCall.
EFI_TPL EFIAPI RaiseTpl(EFI_TPL tpl) { return Firmware::Current().events().RaiseTPL(tpl); }
void EFIAPI RestoreTpl(EFI_TPL tpl) { Firmware::Current().events().RestoreTPL(tpl); }
// UEFI lets the two buffers overlap, which memmove handles and memcpy does not.
void EFIAPI CopyMem(void* to, const void* from, size_t size) { std::memmove(to, from, size); }
void EFIAPI SetMem(void* buffer, size_t size, uint8_t value) { std::memset(buffer, value, size); }

void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) {
  Firmware::Current().ResetSystem(type);
}

EFI_STATUS EFIAPI Stall(size_t microseconds) {
  TRY(EnterCall(Call::Stall));
  // The test may get its turn during the stall, so the state of the firmware can differ when this
  // returns.
  Firmware::Current().scheduler().Advance(microseconds);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
  TRY(EnterCall(Call::CalculateCrc32));
  // An empty buffer is an error here, not a checksum of zero.
  if (data == nullptr || size == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
  *crc = static_cast<uint32_t>(crc32_z(0, static_cast<const uint8_t*>(data), size));
  return EFI_SUCCESS;
}

using Interfaces = std::vector<std::pair<const Guid*, void*>>;

// Every argument of a variadic firmware call fills one 8-byte slot.
Interfaces ReadInterfaces(__builtin_ms_va_list arguments) {
  Interfaces interfaces;
  // The list holds pairs of GUID and interface and ends at a null GUID: A, a, B, b, null gives two
  // pairs. Only the GUID slot is tested, so a null interface does not end the list early.
  for (auto* slot = reinterpret_cast<void**>(arguments); slot[0] != nullptr; slot += 2) {
    interfaces.emplace_back(static_cast<const Guid*>(slot[0]), slot[1]);
  }
  return interfaces;
}

bool IsPathTaken(const EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE owner = nullptr;
  // The call moves `path` past the part that matched, which changes only this function's copy of
  // the pointer.
  const EFI_STATUS status = Firmware::Current().handles().LocateDevicePath(
      &EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &owner);
  // Nothing left over means that some handle has exactly this path. If only a disk's path is
  // installed and a partition on it is asked for, the partition's node remains and the path is
  // free.
  return status == EFI_SUCCESS && platform::DevicePath(path).empty();
}

EFI_STATUS InstallOne(EFI_HANDLE* handle, const Guid* guid, void* interface) {
  // Two handles with the same device path could not be told apart, so this one protocol is checked
  // for a duplicate before it is installed.
  if (*guid == EFI_DEVICE_PATH_PROTOCOL::kGuid &&
      IsPathTaken(static_cast<EFI_DEVICE_PATH_PROTOCOL*>(interface)))
    return EFI_ALREADY_STARTED;
  return Boot().InstallProtocolInterface(handle, guid, EFI_NATIVE_INTERFACE, interface);
}

// All or nothing, and notifications run only once all are in.
EFI_STATUS EFIAPI InstallMultiple(EFI_HANDLE* handle, ...) {
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  const Interfaces interfaces = ReadInterfaces(arguments);
  __builtin_ms_va_end(arguments);

  // The level must be restored on each way out, so from here on a failure is kept in `status`
  // instead of returning early.
  const EFI_TPL tpl = RaiseTpl(TPL_NOTIFY);
  // May be null: the first install then creates the handle, and the later ones add to it.
  EFI_HANDLE original = *handle;
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t i = 0; i < interfaces.size() && status == EFI_SUCCESS; ++i) {
    status = InstallOne(handle, interfaces[i].first, interfaces[i].second);
    // Runs only after a failure, and takes out the entries before the one that failed: if the
    // third of three fails, i is 2 and entries 0 and 1 are removed. It calls Handles directly, not
    // through a Service entry, so EnterCall cannot refuse the undo.
    for (size_t undone = 0; status != EFI_SUCCESS && undone < i; ++undone) {
      Firmware::Current().handles().UninstallProtocolInterface(*handle, interfaces[undone].first,
                                                               interfaces[undone].second);
    }
  }
  // If the handle was created here, the caller gets its null back and not a handle that the undo
  // has emptied.
  if (status != EFI_SUCCESS) *handle = original;
  RestoreTpl(tpl);
  return status;
}

EFI_STATUS EFIAPI UninstallMultiple(EFI_HANDLE handle, ...) {
  __builtin_ms_va_list arguments;
  __builtin_ms_va_start(arguments, handle);
  const Interfaces interfaces = ReadInterfaces(arguments);
  __builtin_ms_va_end(arguments);

  // Asked once for the whole list, however many interfaces it names.
  TRY(EnterCall(Call::UninstallProtocol));
  Handles& handles = Firmware::Current().handles();
  // The first pass only checks that each protocol is on the handle with exactly this interface
  // pointer. One mismatch therefore ends the call with everything still installed.
  for (const auto& [guid, interface] : interfaces) {
    void* installed = nullptr;
    if (handles.HandleProtocol(handle, guid, &installed) != EFI_SUCCESS || installed != interface)
      return EFI_INVALID_PARAMETER;
  }
  for (const auto& [guid, interface] : interfaces)
    handles.UninstallProtocolInterface(handle, guid, interface);
  return EFI_SUCCESS;
}

}  // namespace

// The handles and protocols of keyboard and console are copied into the table here, so both must
// be ready before this object is made.
SystemTable::SystemTable(Firmware& firmware) {
  FillBootServices();
  FillRuntimeServices();
  table_.Hdr.Revision = kUefiRevision;
  table_.Hdr.HeaderSize = sizeof table_;
  table_.FirmwareVendor = u"Kesto host firmware";
  table_.ConsoleInHandle = firmware.keyboard().handle();
  table_.ConIn = firmware.keyboard().protocol();
  // Standard error has no device of its own and shares the console with normal output.
  table_.ConsoleOutHandle = table_.StandardErrorHandle = firmware.console().handle();
  table_.ConOut = table_.StdErr = firmware.console().protocol();
  // These two point into this very object, so a copied or moved SystemTable would still lead
  // callers to the old one.
  table_.BootServices = &boot_;
  table_.RuntimeServices = &runtime_;
}

void SystemTable::FillBootServices() {
  // Each entry names the call for EnterCall, the accessor that finds the owner and the method to
  // run. All three have to agree when an entry is added, and the compiler notices a wrong Call
  // value in none of them.
  boot_.AllocatePages = Service<Call::AllocatePages, &Firmware::pool, &Pool::AllocatePages>;
  boot_.FreePages = Service<Call::FreePages, &Firmware::pool, &Pool::FreePages>;
  boot_.AllocatePool = Service<Call::AllocatePool, &Firmware::pool, &Pool::AllocatePool>;
  boot_.FreePool = Service<Call::FreePool, &Firmware::pool, &Pool::FreePool>;

  boot_.RaiseTPL = RaiseTpl;
  boot_.RestoreTPL = RestoreTpl;
  boot_.CreateEvent = Service<Call::CreateEvent, &Firmware::events, &Events::CreateEvent>;
  // Shares its Call value with CreateEvent, so EnterCall cannot tell the two apart.
  boot_.CreateEventEx = Service<Call::CreateEvent, &Firmware::events, &Events::CreateEventEx>;
  boot_.SetTimer = Service<Call::SetTimer, &Firmware::events, &Events::SetTimer>;
  boot_.WaitForEvent = Service<Call::WaitForEvent, &Firmware::events, &Events::WaitForEvent>;
  boot_.SignalEvent = Service<Call::SignalEvent, &Firmware::events, &Events::SignalEvent>;
  boot_.CloseEvent = Service<Call::CloseEvent, &Firmware::events, &Events::CloseEvent>;
  boot_.CheckEvent = Service<Call::CheckEvent, &Firmware::events, &Events::CheckEvent>;

  boot_.InstallProtocolInterface =
      Service<Call::InstallProtocol, &Firmware::handles, &Handles::InstallProtocolInterface>;
  boot_.ReinstallProtocolInterface =
      Service<Call::ReinstallProtocol, &Firmware::handles, &Handles::ReinstallProtocolInterface>;
  boot_.UninstallProtocolInterface =
      Service<Call::UninstallProtocol, &Firmware::handles, &Handles::UninstallProtocolInterface>;
  boot_.HandleProtocol =
      Service<Call::HandleProtocol, &Firmware::handles, &Handles::HandleProtocol>;
  boot_.OpenProtocol = Service<Call::OpenProtocol, &Firmware::handles, &Handles::OpenProtocol>;
  boot_.CloseProtocol = Service<Call::CloseProtocol, &Firmware::handles, &Handles::CloseProtocol>;
  boot_.OpenProtocolInformation =
      Service<Call::OpenProtocolInformation, &Firmware::handles, &Handles::OpenProtocolInformation>;
  boot_.ProtocolsPerHandle =
      Service<Call::ProtocolsPerHandle, &Firmware::handles, &Handles::ProtocolsPerHandle>;
  boot_.RegisterProtocolNotify =
      Service<Call::RegisterProtocolNotify, &Firmware::handles, &Handles::RegisterProtocolNotify>;
  boot_.LocateHandle = Service<Call::LocateHandle, &Firmware::handles, &Handles::LocateHandle>;
  boot_.LocateHandleBuffer =
      Service<Call::LocateHandleBuffer, &Firmware::handles, &Handles::LocateHandleBuffer>;
  boot_.LocateProtocol =
      Service<Call::LocateProtocol, &Firmware::handles, &Handles::LocateProtocol>;
  boot_.LocateDevicePath =
      Service<Call::LocateDevicePath, &Firmware::handles, &Handles::LocateDevicePath>;
  boot_.ConnectController =
      Service<Call::ConnectController, &Firmware::handles, &Handles::ConnectController>;
  boot_.DisconnectController =
      Service<Call::DisconnectController, &Firmware::handles, &Handles::DisconnectController>;
  // The variable argument list rules out the Service template, whose parameters are fixed by the
  // field's type.
  boot_.InstallMultipleProtocolInterfaces = InstallMultiple;
  boot_.UninstallMultipleProtocolInterfaces = UninstallMultiple;

  boot_.LoadImage = Service<Call::LoadImage, &Firmware::images, &Images::LoadImage>;
  boot_.StartImage = Service<Call::StartImage, &Firmware::images, &Images::StartImage>;
  boot_.UnloadImage = Service<Call::UnloadImage, &Firmware::images, &Images::UnloadImage>;

  // This entry and the next two lead back to SystemTable itself, by way of Firmware::system.
  boot_.InstallConfigurationTable = Service<Call::InstallConfigurationTable, &Firmware::system,
                                            &SystemTable::InstallConfigurationTable>;
  boot_.GetNextMonotonicCount =
      Service<Call::GetNextMonotonicCount, &Firmware::system, &SystemTable::GetNextMonotonicCount>;
  boot_.SetWatchdogTimer =
      Service<Call::SetWatchdogTimer, &Firmware::system, &SystemTable::SetWatchdogTimer>;
  boot_.Stall = Stall;
  boot_.CalculateCrc32 = CalculateCrc32;
  boot_.CopyMem = CopyMem;
  boot_.SetMem = SetMem;
  boot_.GetMemoryMap = Unsupported;
  boot_.Exit = Unsupported;
  boot_.ExitBootServices = Unsupported;
}

void SystemTable::FillRuntimeServices() {
  // The clock follows virtual time, so code that reads it in a loop without polling or stalling
  // sees the same date again and again.
  runtime_.GetTime = Service<Call::GetTime, &Firmware::clock, &RealTimeClock::GetTime>;
  runtime_.SetTime = Service<Call::SetTime, &Firmware::clock, &RealTimeClock::SetTime>;
  runtime_.GetWakeupTime =
      Service<Call::GetWakeupTime, &Firmware::clock, &RealTimeClock::GetWakeupTime>;
  runtime_.SetWakeupTime =
      Service<Call::SetWakeupTime, &Firmware::clock, &RealTimeClock::SetWakeupTime>;
  runtime_.GetVariable = Service<Call::GetVariable, &Firmware::variables, &Variables::GetVariable>;
  runtime_.GetNextVariableName =
      Service<Call::GetNextVariableName, &Firmware::variables, &Variables::GetNextVariableName>;
  runtime_.SetVariable = Service<Call::SetVariable, &Firmware::variables, &Variables::SetVariable>;
  runtime_.QueryVariableInfo =
      Service<Call::QueryVariableInfo, &Firmware::variables, &Variables::QueryVariableInfo>;
  runtime_.ResetSystem = ResetSystem;
  runtime_.GetNextHighMonotonicCount = Unsupported;
}

EFI_STATUS SystemTable::InstallConfigurationTable(const Guid* guid, void* table) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  // An old entry with this GUID goes first in any case, so a new table replaces it, and a null
  // table simply deletes it.
  const size_t removed =
      std::erase_if(configuration_, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table != nullptr) configuration_.push_back({*guid, table});
  // Adding an entry may move the vector's storage, so address and count are published again after
  // each change. A pointer that a caller read earlier may no longer be valid.
  table_.ConfigurationTable = configuration_.data();
  table_.NumberOfTableEntries = configuration_.size();
  // Only deleting a GUID that was not there fails.
  return table != nullptr || removed != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS SystemTable::GetNextMonotonicCount(uint64_t* count) {
  *count = ++monotonic_count_;
  return EFI_SUCCESS;
}

// Stores the number of seconds and starts nothing; the other arguments are ignored.
EFI_STATUS SystemTable::SetWatchdogTimer(size_t seconds, uint64_t, size_t, const char16_t*) {
  watchdog_seconds_ = seconds;
  return EFI_SUCCESS;
}

}  // namespace host
