#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "protocols/post_manager.h"
#include "uefi/types.h"

struct SharedCacheEntry {
  uint8_t* buffer;  // Null when the variable is not loaded.
  uint64_t size;
};

struct SharedVariableRecord {
  static constexpr uint32_t kNoWrite = 0x0002;
  static constexpr uint32_t kCacheOnly = 0x0004;
  static constexpr uint32_t kEfi = 0x1000;
  static constexpr uint32_t kNameValue = 0x2000;

  Guid guid;
  char16_t name[40];
  uint32_t attributes;
  uint32_t varstore_id;
  uint32_t flags;
  uint16_t name_id;
  EFI_HII_HANDLE handle;
  uint16_t size;
};
static_assert(sizeof(SharedVariableRecord) == 128 && offsetof(SharedVariableRecord, handle) == 112);

// The working copy and the description of every engine variable, by index, each array ended by a
// zeroed element. Buffers move when a variable is saved or reloaded, so ask again for each use.
struct SetupVariableView {
  SharedCacheEntry* cache;
  SharedVariableRecord* records;
};

enum class OcProfileMode : uint64_t {
  Load = 0,  // Check and apply the profile in the buffer.
  Save = 1,  // Hand out the current profile in a new pool buffer.
};

// Any other value is a failure too.
enum class OcProfileResult : int64_t {
  Done = 0,
  Damaged = -1,
  OtherPlatform = -2,
  OtherProcessorFamily = -3,
};

using OcProfileCallback = OcProfileResult(EFIAPI*)(OcProfileMode mode, size_t* size, void** buffer);

// How board code reaches the engine while graphical setup runs. Installed on the driver's image
// handle when setup first starts.
struct SETUP_ACCESS_PROTOCOL {
  static constexpr Guid kGuid{"451175CF-377B-4BBC-B0C3-F592C4920871"};
  // Signalled as a stage each time that setup starts, with the protocol in place.
  static constexpr Guid kReadyStage{"56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"};

  EFI_STATUS(EFIAPI* GetVariableCache)(SetupVariableView* view);
  EFI_STATUS(EFIAPI* WriteEngineVariable)(uint32_t index, const void* data, size_t size);
  // The stored value in a new pool buffer, or null.
  void*(EFIAPI* ReadEngineVariable)(uint32_t index, size_t* size);
  // The button chosen, or kNoChoice.
  uint8_t(EFIAPI* ShowEngineMessageBox)(const PromptDescriptor* prompt, BoxType type);
  // The working copy itself: what is written there is stored by the next save.
  EFI_STATUS(EFIAPI* FindVariableByNameGuid)
  (const char16_t* name, const Guid* guid, void** buffer, size_t* size);
  // Bits that an edit box sets while it handles a key.
  uint64_t(EFIAPI* GetGuiBusyFlags)();
  uint64_t(EFIAPI* Reserved)();
  EFI_STATUS(EFIAPI* OpenTextEntryDialog)
  (EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt, char16_t* text, size_t max_length);
  // Runs the overclocking-profile page until it is closed. EFI_LOAD_ERROR without a USB volume.
  EFI_STATUS(EFIAPI* LaunchOcProfile)(OcProfileCallback callback);
  void(EFIAPI* LoadOptimizedDefaults)();
};
static_assert(sizeof(SETUP_ACCESS_PROTOCOL) == 10 * sizeof(void*));
