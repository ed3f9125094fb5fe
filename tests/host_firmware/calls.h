#pragma once

#include <string>
#include <type_traits>

#include "uefi/status.h"
#include "uefi/types.h"

namespace host {

// Every firmware operation that can be counted or made to fail.
// clang-format off
enum class Call {
  AllocatePool, FreePool, AllocatePages, FreePages,
  CreateEvent, SetTimer, WaitForEvent, SignalEvent, CloseEvent, CheckEvent, Stall,
  InstallProtocol,  // Once for each interface, whichever service installs it.
  ReinstallProtocol, UninstallProtocol, HandleProtocol, OpenProtocol, CloseProtocol,
  OpenProtocolInformation, ProtocolsPerHandle, RegisterProtocolNotify, LocateHandle,
  LocateHandleBuffer, LocateProtocol, LocateDevicePath, ConnectController, DisconnectController,
  LoadImage, StartImage, UnloadImage,
  InstallConfigurationTable, SetWatchdogTimer, CalculateCrc32, GetNextMonotonicCount,
  GetVariable, GetNextVariableName, SetVariable, QueryVariableInfo,
  GetTime, SetTime, GetWakeupTime, SetWakeupTime,
  NewPackageList, RemovePackageList, UpdatePackageList, ListPackageLists, ExportPackageLists,
  RegisterPackageNotify, UnregisterPackageNotify, GetPackageListHandle,
  NewString, GetString, SetString, GetLanguages, GetSecondaryLanguages,
  StringToImage, GetGlyph,
  ExtractConfig, RouteConfig, BlockToConfig, ConfigToBlock,
  ResetConsole, OutputString, TestString, QueryTextMode, SetTextMode, SetAttribute, ClearScreen,
  SetCursorPosition, EnableCursor,
  ResetKeyboard, ReadKey, SetKeyState,
  QueryGraphicsMode, SetGraphicsMode, Blt,
  GetConsoleMode, SetConsoleMode, Pointer,
  ReadVolumeFile, ReadSection, GetNextFile,
  OpenVolume, OpenFile, DeleteFile, ReadFile, WriteFile, GetFilePosition, SetFilePosition,
  GetFileInfo, SetFileInfo, FlushFile,
  Other,
};
// clang-format on

// Counts the calls made to the firmware, and fails those that a test has picked.
class Calls {
 public:
  // Fails the `nth` call from now, once; 1 is the next.
  void Fail(Call call, EFI_STATUS status, size_t nth = 1);
  // Fails every call until Restore.
  void FailAlways(Call call, EFI_STATUS status);
  void Restore(Call call);
  // Whether a failure is still armed, which ends a sweep over `nth`.
  bool WillFail(Call call) const;
  size_t Count(Call call) const;

  // Counts a call and gives the status it must fail with, or success.
  EFI_STATUS Enter(Call call);

 private:
  struct Record {
    size_t count = 0;
    size_t failing_call = 0;  // 0 for all of them.
    EFI_STATUS status = EFI_SUCCESS;
  };
  Record records_[static_cast<size_t>(Call::Other) + 1];
};

// Fails the running test for something that would hang or corrupt real firmware.
void ReportMisuse(const std::string& what);

// Calls::Enter on the firmware that is switched on.
EFI_STATUS EnterCall(Call call);

// A protocol interface that knows the object behind it.
template <class Protocol, class Owner>
struct Interface : Protocol {
  explicit Interface(Owner* implementation) : Protocol{}, owner(implementation) {}
  Protocol* get() { return this; }
  Owner* owner;
};

template <class Owner, class Method>
Owner* OwnerOf(Method Owner::*);

// A protocol operation that forwards to a method of the interface's owner.
template <Call kCall, auto kMethod, class Self, class... Args>
EFI_STATUS EFIAPI Operation(Self* self, Args... args) {
  using Owner = std::remove_pointer_t<decltype(OwnerOf(kMethod))>;
  if (const EFI_STATUS status = EnterCall(kCall); status != EFI_SUCCESS) return status;
  auto* owner = static_cast<const Interface<std::remove_const_t<Self>, Owner>*>(self)->owner;
  return (owner->*kMethod)(args...);
}

// Stands in for an operation that the host firmware does not have.
template <class... Args>
EFI_STATUS EFIAPI Unsupported(Args...) {
  return EFI_UNSUPPORTED;
}

}  // namespace host
